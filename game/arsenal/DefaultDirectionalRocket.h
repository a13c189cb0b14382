#pragma once
// A rocket: a velocity kick along the launch direction; its explosive (set off by contact or,
// with IsTimerDetonation, by its own countdown from launch) sends it back to the pool.
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/arsenal/AbstractDirectionalProjectile.h"

class Explosible;

class DefaultDirectionalRocket : public AbstractDirectionalProjectile {
    ENG_COMPONENT(DefaultDirectionalRocket, AbstractDirectionalProjectile)
public:
    static void Describe(eng::Schema<DefaultDirectionalRocket>& s);

    // Settings
    eng::Ref<eng::Rigidbody> Body;
    eng::Ref<eng::Collider> Collider;
    eng::Ref<Explosible> Explosible_;
    bool IsTimerDetonation = false;

    void Launch(eng::Vector3 direction, float speed) override;

protected:
    void OnDisable() override;
};
