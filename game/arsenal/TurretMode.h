#pragma once
// Mounting and leaving a turret. Manning cancels any build in progress, hands the player's mover
// and input over to the turret, seats the body with both hands on the grips and gives the view to
// the turret camera; leaving (TurretCancel or the player's death) gives all of it back at the
// return point and saves the bullet count. On the desktop G leaves too.
#include <memory>
#include <vector>

#include "engine/animation/Transitions.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/input/InputAction.h"

class CustomCharacterAnimation;
class GameControls;
class Health;
class PlayerTP;
class Turret;
class TurretAmmo;
class TurretRotation;
class UserControlThirdPerson;

class TurretMode : public eng::Component {
    ENG_COMPONENT(TurretMode, eng::Component)
public:
    static void Describe(eng::Schema<TurretMode>& s);
    static constexpr int kMannedPriority = 20;

    // Settings
    eng::Ref<UserControlThirdPerson> _userController;
    eng::Ref<PlayerTP> _playerTP;
    eng::Ref<CustomCharacterAnimation> _charAnimation;
    eng::Ref<eng::Transform> _leftHandIkPoint;
    eng::Ref<eng::Transform> _rightHandIkPoint;
    std::vector<eng::Ref<eng::GameObject>> _characterUI;
    std::vector<eng::Ref<eng::GameObject>> _turretUI;
    eng::Ref<eng::VirtualCamera> _camera;
    eng::Ref<eng::Transform> _sitPlace;
    eng::Ref<eng::Transform> _returnPlace;
    std::shared_ptr<eng::ClipSetup> _interactionClip;

    // State
    static inline ::GameControls* _gameControls = nullptr;

    void TurnOn();
    void TurnOff();
    void TurnOff(const eng::input::CallbackContext&) { TurnOff(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void SwitchUI(bool manned);
    eng::Ref<Turret> _turret;
    eng::Ref<TurretRotation> _rotation;
    eng::Ref<TurretAmmo> _ammo;
    eng::Ref<Health> _playerHealth;
};
