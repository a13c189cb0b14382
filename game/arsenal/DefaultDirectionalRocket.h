#pragma once
// A projectile with its own body and collider: the launch makes the body dynamic, turns the
// collider on and adds the launch velocity; going back to the pool (disabling) leaves it
// kinematic with the collider off. (The least the syringe dart needs; the rocket's detonation
// lives with the explosives.)
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/arsenal/AbstractDirectionalProjectile.h"

class DefaultDirectionalRocket : public AbstractDirectionalProjectile {
    ENG_COMPONENT(DefaultDirectionalRocket, AbstractDirectionalProjectile)
public:
    static void Describe(eng::Schema<DefaultDirectionalRocket>& s);

    // Settings
    eng::Ref<eng::Rigidbody> Body;
    eng::Ref<eng::Collider> Collider;
    bool IsTimerDetonation = false;

    void Launch(eng::Vector3 direction, float speed) override;

protected:
    void OnDisable() override;
};
