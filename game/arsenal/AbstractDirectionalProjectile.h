#pragma once
// A projectile launched along a direction. Until the projectile Part's own kinds exist, the base
// flies its body (when it has one) at the launch velocity and goes back to the pool after
// `_lifeTime` seconds.
#include "engine/core/Component.h"

class AbstractDirectionalProjectile : public eng::Component {
    ENG_COMPONENT(AbstractDirectionalProjectile, eng::Component)
public:
    static void Describe(eng::Schema<AbstractDirectionalProjectile>& s);

    // Settings
    float _lifeTime = 5.0f;

    virtual void Launch(eng::Vector3 direction, float speed);
};
