#pragma once
// Turns a manned turret after the camera: the base eases toward the camera's yaw, the gun mount
// looks at the aim point, and the seated player's body faces the way the camera looks. Also
// hands the player's mover over to the seat (switched off, body kinematic) and back.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

class CharacterPuppet;
class Turret;

class TurretRotation : public eng::Component {
    ENG_COMPONENT(TurretRotation, eng::Component)
public:
    static void Describe(eng::Schema<TurretRotation>& s);
    static constexpr float kBaseTurnRate = 5.0f;  // slerp factor per second

    // Settings
    eng::Ref<eng::Transform> _base;
    eng::Ref<eng::Transform> _gunBase;
    eng::Ref<eng::Transform> _aim;

    // State, found at start
    eng::Ref<CharacterPuppet> _character;
    eng::Ref<eng::Rigidbody> _characterRigidbody;
    eng::Ref<eng::Camera> _targetCamera;

    void DisableControls();
    void ReturnControls();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void FindPlayer();
    eng::Ref<Turret> _turret;
};
