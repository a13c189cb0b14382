#pragma once
// The machine-gun shock bot: once given a target it winds up for 2 s, chases it to 7.5 m and
// sprays it with its spinning gun, turning to face it; past 7.5 m it chases again. Knocked limp
// it turns its body collider off until it stands.
#include "engine/physics/Collider.h"
#include "game/bots/ShockBotBase.h"

class ShockBotGun;
class ShockBotSeeker;

class ShockBotMachinegun : public ShockBotBase {
    ENG_COMPONENT(ShockBotMachinegun, ShockBotBase)
public:
    static void Describe(eng::Schema<ShockBotMachinegun>& s);

    enum class ShockStates { Idle = 0, Run = 1, FindTarget = 2, FollowTarget = 3, Explode = 4 };
    static constexpr float kWindUp = 2;
    static constexpr float kSpeed = 4.5f;
    static constexpr float kShootRange = 7.5f;

    eng::Ref<eng::Transform> Target;
    eng::Ref<Health> TargetHealth;
    ShockStates CurrentState = ShockStates::Idle;

    void DeactivateWithRagdoll() override;
    void ReturnDelayed() override;
    using ShockBotBase::SetTarget;
    void SetTarget(eng::Transform* target, Health* targetHealth) override;
    void ApplyAggression(DamageSource source) override;
    void ResetTarget();

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    void ShootPosition(bool on);
    void Recheck();

    // Settings
    eng::Ref<ShockBotGun> _gun;
    eng::Ref<ShockBotSeeker> _seeker;
    eng::Ref<eng::Collider> _capsuleCollider;
    // State
    float _prepareAgression = 0;
    eng::Ref<Health> _subscribedHealth;  // the first target's health, whose death clears the target
};
