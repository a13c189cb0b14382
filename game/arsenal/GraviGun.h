#pragma once
// Catches a body like the tool gun, pulls it to 3 m ahead of the muzzle and keeps it after the
// release; the next press arms the throw and its release throws the body along the aim with
// `_forceLimit` added to its carried speed. An aim toggle drops it without the throw. While held,
// the body and every collider under it sit on layer 1; each gets its own layer back at the end.
// A kinematic prop stays kinematic after the release; an explosive released goes off at once
// when it is set off later.
#include <vector>

#include "engine/physics/Collider.h"
#include "game/arsenal/AbstractGrabGun.h"

class GraviGun : public AbstractGrabGun {
    ENG_COMPONENT(GraviGun, AbstractGrabGun)
public:
    static void Describe(eng::Schema<GraviGun>& s);

    static constexpr int kHeldLayer = 1;
    static constexpr float kHoldDistance = 3;
    static constexpr float kPull = 0.18f;

    // Settings
    float _forceLimit = 20;  // speed added along the aim by a throw

    // State
    bool _isReadyToThrow = false;
    int _oldRBLayer = 0;
    std::vector<eng::Ref<eng::Collider>> _linkedColliders;
    std::vector<int> _linkedColliderLayers;  // each collider object's own layer before the catch
    eng::Ref<eng::Transform> _t;

    void HitStart() override;
    void HitIterrupt() override;
    void HitEnd() override;
    void CreateLink(eng::Rigidbody* rb, eng::Vector3 pos) override;
    void Unlink(bool shouldThrow);

protected:
    void OnCreate() override;
    void UpdateRange(float dt) override;
    void Drop() override { Unlink(false); }

private:
    std::vector<eng::Collider*> _colliderBuffer;
};
