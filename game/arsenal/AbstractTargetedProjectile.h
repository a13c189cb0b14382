#pragma once
// A projectile launched at a target point. Until the projectile Part's own kinds exist, the base
// flies its body (when it has one) straight at the point and goes back to the pool after
// `_lifeTime` seconds; the form with a parameter ignores the parameter.
#include "engine/core/Component.h"

class AbstractTargetedProjectile : public eng::Component {
    ENG_COMPONENT(AbstractTargetedProjectile, eng::Component)
public:
    static void Describe(eng::Schema<AbstractTargetedProjectile>& s);

    // Settings
    float _lifeTime = 5.0f;

    virtual void Launch(eng::Vector3 target, float speed);
    virtual void Launch(eng::Vector3 target, float speed, eng::Object* param);
};
