#pragma once
// The spider follower: patrols its points after a friendship, keeps 8 to 10 m from what it
// attacks and throws javelins (one a second at its own target, every 0.5 to 1 s at the player's
// as a friend); as a friend it follows the player to within 7 m. It blows up when it dies.
#include <vector>

#include "engine/animation/Animator.h"
#include "game/bots/FollowerBotBehaviour.h"

class ShockBotExplosion;
class TweenProjectile;

class SpiderBotBehaviour : public FollowerBotBehaviour {
    ENG_COMPONENT(SpiderBotBehaviour, FollowerBotBehaviour)
public:
    static void Describe(eng::Schema<SpiderBotBehaviour>& s);
    static constexpr float kJavelinStartSpeed = 200;
    static constexpr float kJavelinAcceleration = 100;

    void Freeze() override;
    void Unfreeze() override;
    void SetFriendly() override;
    using FollowerBotBehaviour::SetFriendly;
    void Death() override;

    int CurrentPatrolPoint() const { return _currentPatrolPoint; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    // Holds 8 to 10 m from the target, or walks up to it from beyond 10; false while walking up.
    bool KeepRange(eng::Transform* target, float speed);
    void Aim(bool on);
    void ThrowJavelin(eng::Vector3 target);

    // Settings
    eng::Ref<eng::Animator> _animatorBody;
    eng::Ref<eng::Animator> _animatorSpiderLegs;
    eng::Ref<TweenProjectile> _javelinProjectile;
    std::vector<eng::Ref<eng::Transform>> _castBombRange;
    // State
    float _attackTime = 0;
    eng::Ref<ShockBotExplosion> _explosion;
    eng::Ref<BotMovement> _movement;
    float _movementValue = 0;
    int _currentPatrolPoint = 0;
};
