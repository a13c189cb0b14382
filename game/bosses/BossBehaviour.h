#pragma once
// The walking boss: a large armed walker on a navigation agent, released by the boss activator.
// Patrol walks between way points, scans once a second for combat targets, aims its two ray
// guns at the nearest ones on each side, throws javelins when it sees targets on both sides and
// sometimes charges; Rage turns to a random target and throws a volley; Charge runs at a point,
// hurting what it runs through, then strikes; Death plays out and calls the scene's reactions.
// Every change of state is direct (no transitions). The scans use buffers made once.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Task.h"
#include "engine/fsm/StateMachine.h"
#include "game/core/damage/DamageSource.h"

namespace eng {
class Animator;
class AnimationMixer;
class AnimState;
class ClipSetup;
class Collider;
class FeedbackPlayer;
class LinearBlendSetup;
class LinearBlendState;
class NavMeshAgent;
class Rigidbody;
class SingleClipState;
}  // namespace eng
class AIAimHitscanGun;
class Health;
class PhysicalProjectile;
class TweenProjectile;

class BossBehaviour : public eng::Component {
    ENG_COMPONENT(BossBehaviour, eng::Component)
public:
    static void Describe(eng::Schema<BossBehaviour>& s);
    static constexpr int kBuffer = 32;
    static constexpr int kStrikeDamage = 1500;
    static constexpr float kChargeDamagePerSpeed = 20.0f;
    static constexpr float kChargeScanDelay = 0.2f;
    static constexpr int kDeathEventDelayMs = 7500;

    class Patrol;
    class Rage;
    class Charge;
    class Death;

    // Settings
    std::string _analyticsId = "WalkingBoss";
    bool IsActive = true;
    eng::Ref<eng::AnimationMixer> _mixer;
    std::shared_ptr<eng::LinearBlendSetup> _walkTransition;
    std::shared_ptr<eng::ClipSetup> _chargeHit;
    std::shared_ptr<eng::ClipSetup> _heavyAttack;
    std::shared_ptr<eng::ClipSetup> _death1;
    std::shared_ptr<eng::ClipSetup> _death2;
    float _maxSpeed = 8;
    float _walkSpeed = 2;
    eng::Ref<eng::Rigidbody> _rb;
    eng::Ref<eng::Transform> _chargeHitZone;
    eng::Ref<eng::Transform> _visibleZone;
    int _visibleMask = -1;
    int _damageMask = -1;
    std::vector<eng::Ref<eng::Transform>> _possibleTargets;
    eng::Ref<AIAimHitscanGun> _gunLeft;
    eng::Ref<AIAimHitscanGun> _gunRight;
    eng::Ref<Health> _health;
    eng::Ref<eng::FeedbackPlayer> _onDeathPlayer;
    eng::SceneEvent _onDeathEvent;
    std::vector<eng::Ref<eng::Transform>> _projectileSpawns;
    eng::Ref<TweenProjectile> _javelinProjectile;
    // The rage volley's settings (read by the Rage state)
    eng::Ref<eng::FeedbackPlayer> _ragePlayer;
    eng::Ref<PhysicalProjectile> _projectile;
    eng::Vector2 _throwForce{5, 10};
    int _projectilesCount = 10;
    float _castDelay = 1;
    float _castInterval = 0.2f;
    eng::Ref<eng::Transform> _rageZone;

    // Nothing in the game follows it: HP and total HP after every hit.
    static inline eng::Event<int, int> OnDamaged;

    eng::fsm::StateMachine StateMachine;
    std::shared_ptr<Patrol> SPatrol;
    std::shared_ptr<Rage> SRage;
    std::shared_ptr<Charge> SCharge;
    std::shared_ptr<Death> SDeath;

    void InstallStates();
    void ProcessDamage();
    void HitReaction(DamageSource source);
    void Freeze();
    void Unfreeze();
    eng::Task SetDeath();
    void SetDeathShortcut();

    eng::NavMeshAgent* Agent() const { return _ai.Get(); }
    Health* OwnHealth() const { return _health.Get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Patrol;
    friend class Rage;
    friend class Charge;
    friend class Death;
    void PlayWalk();
    void TweenWalk(float value);
    void SetMaxSpeed(float speed);
    static eng::Transform* CenterOf(Health* h);
    // Distinct healths among the parents of the colliders in a sphere, at most kBuffer of each.
    int GatherHealths(eng::Vector3 center, float radius, int mask, bool combatOnly,
                      std::array<eng::Collider*, kBuffer>& colliders, std::array<Health*, kBuffer>& out) const;

    eng::Ref<eng::Transform> _t;
    eng::Ref<eng::NavMeshAgent> _ai;
    eng::Ref<eng::Animator> _animator;
    eng::LinearBlendState* _walkState = nullptr;
    float _prevMaxSpeed = 0;
    bool _subscribed = false;
    bool _freezeHooked = false;
};

class BossBehaviour::Patrol : public eng::fsm::IState {
public:
    explicit Patrol(BossBehaviour& owner);
    void Enter() override;
    void Run() override;
    void SetRandomPath();

    float scanDelay = 1;
    float rageDelay = 10;
    float mineCastCapacity = 0;
    float mineCastReloadSpeed = 0.3f;
    float zoneScale = 0;
    std::array<Health*, kBuffer> visibleTargets{};
    int visibleTargetsNum = 0;
    std::array<eng::Collider*, kBuffer> visibleTargetsColliders{};
    eng::Ref<Health> leftTarget;
    eng::Ref<Health> rightTarget;

private:
    BossBehaviour& _b;
};

class BossBehaviour::Rage : public eng::fsm::IState {
public:
    explicit Rage(BossBehaviour& owner);
    void Enter() override;
    eng::Routine Attack();
    void CastProjectile();
    void Exit() override {}
    void ExitRage();

    eng::SingleClipState* state = nullptr;
    std::array<eng::Collider*, kBuffer> visibleTargetsColliders{};
    int visibleTargetsNum = 0;
    std::array<eng::Vector3, kBuffer> possibleDirections{};
    int directionsNum = 0;

private:
    BossBehaviour& _b;
};

class BossBehaviour::Charge : public eng::fsm::IState {
public:
    explicit Charge(BossBehaviour& owner);
    void Enter() override;
    void Run() override;
    void Hit();
    void SetAreaDamage(int damage);
    void ExitState();

    float scanDelay = kChargeScanDelay;
    float zoneScale = 0;
    std::array<Health*, kBuffer> hitTargets{};
    int hitTargetsNum = 0;
    std::array<eng::Collider*, kBuffer> hitTargetsColliders{};

private:
    BossBehaviour& _b;
    eng::SingleClipState* _strike = nullptr;
    bool _isFinished = false;
};

class BossBehaviour::Death : public eng::fsm::IState {
public:
    explicit Death(BossBehaviour& owner) : _b(owner) {}
    void Enter() override;

private:
    BossBehaviour& _b;
};
