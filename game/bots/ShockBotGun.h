#pragma once
// The machine-gun shock bot's spinning gun: at most one shot per 0.1 s, 30 damage each with no
// line test (300 a second), a pooled tracer toward the target's chest, and a barrel that spins
// up while firing and winds down after.
#include "engine/core/Component.h"
#include "engine/feedback/FeedbackPlayer.h"

class Health;
class ShootTracer;

class ShockBotGun : public eng::Component {
    ENG_COMPONENT(ShockBotGun, eng::Component)
public:
    static void Describe(eng::Schema<ShockBotGun>& s);
    static constexpr int kDamage = 30;
    static constexpr float kShotDelay = 0.1f;

    void Shoot(eng::Transform* target, Health* health);

    bool IsShooting() const { return _isShooting; }
    float GunRotateSpeed() const { return _gunRotateSpeed; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    // Settings
    eng::Ref<eng::Transform> _gun;
    eng::Ref<ShootTracer> _bulletTracerPrefab;
    eng::Ref<eng::Transform> _aim;
    eng::Ref<eng::FeedbackPlayer> _shootFeedback;
    // State
    bool _isShooting = false;
    float _shootDelay = 0;
    float _gunRotateSpeed = 0;
    eng::Transform* _t = nullptr;
};
