#pragma once
// The plague follower: keeps 8 to 10 m from what it attacks and fires a rocket every 2 to
// 2.5 s; as a friend it follows the player to within 7 m. It has no patrol of its own: after a
// friendship it stays where its last walk ends.
#include "engine/animation/Animator.h"
#include "game/bots/FollowerBotBehaviour.h"

class DefaultDirectionalRocket;

class PlagueBotBehaviour : public FollowerBotBehaviour {
    ENG_COMPONENT(PlagueBotBehaviour, FollowerBotBehaviour)
public:
    static void Describe(eng::Schema<PlagueBotBehaviour>& s);
    static constexpr float kShotPeriod = 2.5f;
    static constexpr float kRocketSpeed = 3;

    void Freeze() override;
    void Unfreeze() override;
    void SetFriendly() override;
    using FollowerBotBehaviour::SetFriendly;
    void Death() override;
    void Shoot(eng::Vector3 target);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Attack(eng::Transform* target, float dt);
    void ShootPosition(bool on);

    // Settings
    eng::Ref<eng::Animator> _animator;
    eng::Ref<eng::Transform> _aim;
    eng::Ref<DefaultDirectionalRocket> _projectile;
    // State
    float _attackTime = 0;
    eng::Ref<BotMovement> _movement;
    float _movementValue = 0;
};
