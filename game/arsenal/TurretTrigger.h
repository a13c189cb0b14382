#pragma once
// A turret's seat: the player's mover walking in mans the turret. After leaving, the seat takes
// the player again only once `_waitTime` has run out (the countdown stands still while manned).
#include "engine/core/Component.h"

class Turret;
class TurretMode;

class TurretTrigger : public eng::Component {
    ENG_COMPONENT(TurretTrigger, eng::Component)
public:
    static void Describe(eng::Schema<TurretTrigger>& s);
    static constexpr float kRearm = 1.0f;

    // Settings
    eng::Ref<Turret> _turret;
    eng::Ref<TurretMode> _turretMode;

    // State
    float _waitTime = 0;

protected:
    void OnFrame() override;
    void OnTriggerEnter(eng::Collider& other) override;
};
