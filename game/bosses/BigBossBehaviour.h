/*
 * Holds the arena boss's shared data and declares one nested class per state of its fight. The
 * state machine runs one state at a time, and every state except Death keeps a reference back to
 * the boss, through which it reaches the gun, the agent, the mixer and the feedback players. The
 * settings, the scan buffers and the station index live on the boss, not in the states, so they
 * survive a change of state. Timed work in a state is an eng::Routine whose handle is kept beside
 * it.
 */
#pragma once
// The arena boss: a giant that waits at its home station until the scene starts the fight, then
// walks between three stations and attacks from each: aimed volleys at the player, the lasers
// feedback, and volleys of spawn projectiles at random points of a rectangle of the arena. Hits
// while it waits heal it fully and make it fire back. On death it falls into its ragdoll and its
// head flies toward the arena centre; the arena zone revives it when the player walks out.
// Every change of state is direct (no transitions). The scan uses buffers made once.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/fsm/StateMachine.h"

namespace eng {
class Animator;
class AnimationMixer;
class ClipSetup;
class Collider;
class FeedbackPlayer;
class FullBodySolver;
class AimSolver;
class LookAtSolver;
class LinearBlendSetup;
class LinearBlendState;
class NavMeshAgent;
class Renderer;
class Rigidbody;
}  // namespace eng
class AbstractTargetedProjectile;
class AIAimProjectileGun;
class ArenaMinigame;
class BotRagdoll;
class Health;
class RectangleCoordinates;

class BigBossBehaviour : public eng::Component {
    ENG_COMPONENT(BigBossBehaviour, eng::Component)
public:
    static void Describe(eng::Schema<BigBossBehaviour>& s);
    static constexpr int kBuffer = 32;
    static constexpr int kWaitingHeal = 200000;
    static constexpr float kHomeRadius = 5.0f;
    static constexpr float kHeadPush = 10.0f;

    // Declared here and defined below the class, because the states hold a BigBossBehaviour
    // reference while the boss holds pointers to them. shared_ptr accepts a type that is still
    // incomplete at this point.
    class Waiting;
    class StartAttack;
    class Movement;
    class DefaultAttack;
    class SpawnTrash;
    class LasersAttack;
    class Death;

    // Settings
    std::string _analyticsId = "ArenaBoss";
    eng::Ref<eng::FullBodySolver> _ik;
    eng::Ref<eng::AimSolver> _aimIK;
    eng::Ref<eng::LookAtSolver> _lookAtIK;
    eng::Ref<eng::Rigidbody> _headBody;
    eng::Ref<eng::Collider> _glassCollider;
    eng::Ref<eng::Renderer> _glassRenderer;
    eng::Ref<Health> _helath;
    eng::Ref<eng::Transform> _fullZone;
    eng::Ref<eng::Transform> _arenaCenter;
    eng::Ref<eng::Transform> _arenaCenterUp;
    // -1 has all its bits set, so by default no layer is left out of the mask.
    int _visibleMask = -1;
    eng::Ref<AIAimProjectileGun> _gun;
    eng::Ref<BotRagdoll> _botRagdoll;
    eng::Ref<eng::AnimationMixer> _mixer;
    std::shared_ptr<eng::LinearBlendSetup> _walkTransition;
    std::shared_ptr<eng::ClipSetup> _idleClip;
    float _walkSpeed = 2;
    std::vector<eng::Ref<eng::Transform>> _movingTargets;
    int movingTargetIndex = 0;

    // State settings (the states read them when they start)
    float _startAttackDuration = 15;
    eng::Ref<eng::FeedbackPlayer> _startAttackReadyPlayer;
    float _defaultAttackDuration = 0;
    eng::Ref<eng::FeedbackPlayer> _defaultAttackReadyPlayer;
    eng::Ref<eng::FeedbackPlayer> _stepPlayer;
    eng::Ref<AbstractTargetedProjectile> _spawnProjectile;
    eng::Ref<RectangleCoordinates> _spawnBounds;
    int _spawnProjectilesCount = 2;
    eng::Ref<eng::FeedbackPlayer> _spawnReadyPlayer;
    eng::Ref<eng::FeedbackPlayer> _lasersPlayer;
    eng::Ref<ArenaMinigame> _arenaController;
    float _lasersDuration = 15;

    eng::Event<> OnStep;

    eng::fsm::StateMachine StateMachine;
    // The boss owns its states through these pointers, and the states point back with plain
    // references. That avoids an ownership cycle, but a state must not be used after its boss is
    // gone.
    std::shared_ptr<Movement> SMovement;
    std::shared_ptr<Waiting> SWaiting;
    std::shared_ptr<StartAttack> SStartAttack;
    std::shared_ptr<DefaultAttack> SDefaultAttack;
    std::shared_ptr<SpawnTrash> SSpawnTrash;
    std::shared_ptr<LasersAttack> SLasersAttack;
    std::shared_ptr<Death> SDeath;

    // Filled only up to visibleTargetsNum, so read no further than that. These are raw pointers,
    // which do not keep a target alive or notice its destruction, unlike the eng::Ref members
    // above.
    std::array<Health*, kBuffer> visibleTargets{};
    int visibleTargetsNum = 0;
    std::array<eng::Collider*, kBuffer> visibleTargetsColliders{};
    float zoneScale = 0;

    void StartFight();
    void SetWaiting();
    void StepEvent() { OnStep.Raise(); }
    void Resurrect();
    void ScanTargets();
    void InstallStates();
    void TweenRotateToCenter();
    void SetDeath();
    void ApplyDeathToComponents();
    void Freeze();
    void Unfreeze();

    template <class... S>
    void SetRandomState() {
        // Range leaves out its upper end, so pick is one of 0 to n - 1 and each listed state has
        // the same chance. The fold below then counts pick down across the list. With three states
        // and pick 1, the first test sees 1 and fails, the second sees 0 and enters its state, and
        // the third sees -1. The done flag keeps it to a single change of state per call.
        const int n = static_cast<int>(sizeof...(S));
        int pick = eng::Random::Range(0, n);
        bool done = false;
        ((pick-- == 0 && !done ? (StateMachine.SetState<S>(), done = true) : false), ...);
    }

    // Null while _ai is empty, so test the result before using it.
    eng::NavMeshAgent* Agent() const { return _ai.Get(); }
    // The player's body: its puppet while on foot, else the player handle; empty without a player.
    static eng::Transform* PlayerBody();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    friend class Waiting;
    friend class StartAttack;
    friend class Movement;
    friend class DefaultAttack;
    friend class SpawnTrash;
    friend class LasersAttack;
    void PlayWalk();
    void PlayIdle();
    void StopAgent();
    void SetMaxSpeed(float speed);
    void SetGunFire(bool on);
    void ClearGunTarget();
    void AimGun(eng::Transform* target, float blend);
    static void Play(eng::FeedbackPlayer* p);

    eng::Ref<eng::Transform> _t;
    eng::Ref<eng::NavMeshAgent> _ai;
    eng::Ref<eng::Animator> _animator;
    // A plain pointer that owns nothing and starts null; test it before use.
    eng::LinearBlendState* _walkState = nullptr;
    // The head's parent and its local pose belong together: a local position and rotation mean
    // something only under the parent they were measured from, so save and restore all three as
    // one.
    eng::Ref<eng::Transform> _headBodyParent;
    eng::Vector3 _headLocalPosition{0};
    eng::Quaternion _headLocalRotation{1, 0, 0, 0};
    // The limbs' standing poses: a revived boss stands up whole, not where its limbs fell.
    struct LimbPose {
        eng::Ref<eng::Transform> limb;
        eng::Vector3 position{0};
        eng::Quaternion rotation{1, 0, 0, 0};
    };
    std::vector<LimbPose> _limbPoses;
    bool _freezeHooked = false;
    bool _deathHooked = false;
};

class BigBossBehaviour::Waiting : public eng::fsm::IState {
public:
    explicit Waiting(BigBossBehaviour& owner) : _b(owner) {}
    void Enter() override;
    void Exit() override;
    void StartAttackCall();
    void StartAttack();
    void ShootToPlayer();
    eng::Routine ShootProcess();
    // Reads the handle itself instead of a separate flag, so the answer depends on _shootHandle
    // being emptied when the return fire is over.
    bool ReturnFireRunning() const { return static_cast<bool>(_shootHandle); }

    bool haveToAttack = false;

private:
    eng::Routine Wait();
    BigBossBehaviour& _b;
    eng::RoutineHandle _waitHandle;
    eng::RoutineHandle _shootHandle;
};

class BigBossBehaviour::StartAttack : public eng::fsm::IState {
public:
    // The duration is copied when the state object is built, not each time the state is entered. A
    // later change to _startAttackDuration does not reach a state that already exists; set
    // _duration on the state for that.
    explicit StartAttack(BigBossBehaviour& owner) : _duration(owner._startAttackDuration), _b(owner) {}
    void Enter() override;
    void Run() override;
    void Exit() override;

    float _duration;
    bool _interrupt = false;
    float timer = 0;

private:
    eng::Routine Attack();
    BigBossBehaviour& _b;
    eng::RoutineHandle _handle;
};

// Unlike the timed attacks it copies no duration from the settings.
class BigBossBehaviour::Movement : public eng::fsm::IState {
public:
    explicit Movement(BigBossBehaviour& owner) : _b(owner) {}
    void Enter() override;
    void Run() override;
    void Exit() override;
    void PlayStep();

    float scanDelay = 1;
    bool _isMovingStarted = false;

private:
    eng::Routine Move();
    BigBossBehaviour& _b;
    eng::RoutineHandle _handle;
};

class BigBossBehaviour::DefaultAttack : public eng::fsm::IState {
public:
    explicit DefaultAttack(BigBossBehaviour& owner) : _duration(owner._defaultAttackDuration), _b(owner) {}
    void Enter() override;
    void Run() override;
    void Exit() override;

    float _duration;
    float _timer = 0;

private:
    eng::Routine Attack();
    BigBossBehaviour& _b;
    eng::RoutineHandle _handle;
};

class BigBossBehaviour::SpawnTrash : public eng::fsm::IState {
public:
    // Takes a count instead of a duration. Like the durations, it is copied once at construction,
    // so later edits of _spawnProjectilesCount need a new state object or a direct write to
    // _projectilesCount.
    explicit SpawnTrash(BigBossBehaviour& owner) : _projectilesCount(owner._spawnProjectilesCount), _b(owner) {}
    void Enter() override;
    void Exit() override;

    int _projectilesCount;

private:
    eng::Routine Attack();
    BigBossBehaviour& _b;
    eng::RoutineHandle _handle;
};

class BigBossBehaviour::LasersAttack : public eng::fsm::IState {
public:
    explicit LasersAttack(BigBossBehaviour& owner) : _duration(owner._lasersDuration), _b(owner) {}
    void Enter() override;
    void Exit() override;
    void Pause();
    void Unpause();

    float _duration;
    float timer = 0;

private:
    eng::Routine Attack();
    BigBossBehaviour& _b;
    eng::RoutineHandle _handle;
};

// Overrides nothing and holds no reference to the boss. Being the current state is its whole
// effect: the machine then runs none of the fighting states, and the work of dying has to be done
// by the boss's own methods.
class BigBossBehaviour::Death : public eng::fsm::IState {};
