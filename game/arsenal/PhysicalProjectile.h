#pragma once
// A grenade: a physical body thrown at a velocity. It stops dead while the world is frozen and
// flies on with the velocity it had when the freeze began (launched during a freeze, it waits
// and then leaves with its launch velocity). Unless it detonates on contact, its countdown
// starts at launch.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/arsenal/AbstractDirectionalProjectile.h"

class Explosible;

class PhysicalProjectile : public AbstractDirectionalProjectile {
    ENG_COMPONENT(PhysicalProjectile, AbstractDirectionalProjectile)
public:
    static void Describe(eng::Schema<PhysicalProjectile>& s);

    // Settings
    eng::Ref<eng::Rigidbody> Body;
    eng::Ref<eng::Collider> Collider;
    eng::Ref<Explosible> Explosible_;
    bool IsContactDetonation = false;

    void Launch(eng::Vector3 direction, float speed) override;
    void Freeze();
    void Unfreeze();
    eng::Vector3 KeptVelocity() const { return _velocity; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // State
    eng::Vector3 _velocity{0, 0, 0};
    bool _frozen = false;
};
