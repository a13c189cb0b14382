#pragma once
// A test projectile for tuning the shock bots: shot at a target it leaves its parent, flies
// straight at 25 m/s and comes back to its parent, hidden, 2 s later.
#include "engine/core/Component.h"

class DebugBullet : public eng::Component {
    ENG_COMPONENT(DebugBullet, eng::Component)
public:
    static void Describe(eng::Schema<DebugBullet>& s);
    static constexpr float kSpeed = 25;
    static constexpr float kLifeTime = 2;

    void Shoot(eng::Transform* target);
    void Deactivate();
    bool InShoot() const { return _inShoot; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    eng::Vector3 _direction{0, 0, 0};
    bool _inShoot = false;
    eng::Ref<eng::Transform> _parent;
};
