#pragma once
// The kamikaze shock bot: once given a target it winds up for 2 s, runs at it and, within
// 2.5 m, lights a fuse whose flashing quickens from 0.2 s to 0.015 s between flashes (3.7 s of
// standing, unfrozen frames), then blows itself up wherever the target is by then.
#include "game/bots/ShockBotBase.h"

class ShockBotBehaviour : public ShockBotBase {
    ENG_COMPONENT(ShockBotBehaviour, ShockBotBase)
public:
    static void Describe(eng::Schema<ShockBotBehaviour>& s);

    enum class ShockStates { Idle = 0, Run = 1, FindTarget = 2, FollowTarget = 3, Explode = 4 };
    static constexpr float kWindUp = 2;
    static constexpr float kSpeed = 4.5f;
    static constexpr float kFuseRange = 2.5f;

    eng::Ref<eng::Transform> Target;
    ShockStates CurrentState = ShockStates::Idle;
    eng::Event<> OnLoseTarget;

    using ShockBotBase::SetTarget;
    void SetTarget(eng::Transform* target, Health* targetHealth) override;
    void ApplyAggression(DamageSource source) override;

    bool InExplosion() const { return _inExplosion; }
    float ExplosionDelay() const { return _explosionDelay; }

protected:
    void OnFrame() override;

private:
    void BurnFuse(float dt);

    // Settings
    float _explosionDelay = 0.2f;
    // State
    float _prepareAgression = 0;
    bool _inExplosion = false;
};
