#pragma once
// What the plague and spider followers share: left alone they idle at home; hurt by the player
// they attack it; made friends they follow the player for a while and shoot at whatever the
// player hits, then leave. While the world is frozen a follower disables itself and cannot be
// hurt. Not a Bot: followers have a health and a walker but no ragdoll.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/damage/DamageSource.h"

class BotHealth;
class BotMovement;
class Health;
class WeaponController;

enum class FollowerStates { Idle = 0, Patrol = 1, Agress = 2, FollowPlayer = 3, ReturnToSpawn = 4 };

class FollowerBotBehaviour : public eng::Component {
    ENG_COMPONENT(FollowerBotBehaviour, eng::Component)
public:
    static void Describe(eng::Schema<FollowerBotBehaviour>& s);
    static constexpr float kFollowDistance = 7;
    static constexpr float kHomeReach = 2.5f;

    static inline eng::Event<FollowerBotBehaviour*> OnFriended;
    static inline eng::Event<FollowerBotBehaviour*> OnUnfriended;

    bool IsBefriended = false;
    FollowerStates CurrentState = FollowerStates::Idle;
    eng::Ref<::BotHealth> BotHealth;

    virtual void Freeze();
    virtual void Unfreeze();
    virtual void SetFriendly();
    virtual void SetFriendly(float time);
    virtual void ResetFriendly();
    virtual void SetAgression(eng::Transform* target);
    virtual void OnPlayerShoot(eng::Transform* target, Health* health);
    virtual void ResetBehaviour();
    virtual void SetFriendlyShootTarget(eng::Transform* target);
    virtual void ResetFriendlyTarget();
    virtual void GetDamage(DamageSource source);
    virtual void Death() = 0;

    eng::Transform* AgressionTarget() const { return _agressionTarget.Get(); }
    eng::Transform* FriendlyShootTarget() const { return _friendlyShootTarget.Get(); }
    eng::Transform* Player() const { return _player.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The friendship clock of one FollowPlayer frame; ends the friendship when it runs out.
    void TickFriendship(float dt);
    // Warps the follower 3 m behind the player.
    void WarpBehindPlayer(BotMovement* movement);
    void TurnToward(eng::Vector3 point, float dt);
    // Walks up to the player while farther than the follow distance, else stands turning to it.
    // The movement blend to show: 1 walking, 0 standing.
    float KeepUpWithPlayer(eng::Transform& player, BotMovement& move, float dt);
    // Idle: faces along the vector (x - 100, 0, z) of its own position.
    void TurnToIdleFacing(float dt);
    static eng::Vector3 Flat(eng::Vector3 v) { return {v.x, 0, v.z}; }

    // State
    eng::Ref<eng::Transform> _player;
    eng::Ref<Health> _playerHealth;
    eng::Ref<WeaponController> _playerWeapon;
    eng::Ref<eng::Transform> _friendlyShootTarget;
    float _friendlyTimer = 0;
    float _friendshipMaxTime = 0;
    eng::Ref<Health> _targetHealth;
    eng::Ref<eng::Transform> _agressionTarget;

    // Settings
    float _friendlyOnStart = 0;  // seconds of friendship from the start where it stands; 0: none

private:
    bool _subscribedPlayerDeath = false;
};
