#pragma once
// The mineral creature: it lives at a home spot; a tagged object entering its lure opens it up;
// open, it scans its mouth every 0.5 s and lunges at what it finds, swallowing 2 s later
// whatever is in its mouth zone (bots are removed, anything else damageable is killed). It spits
// out a resource 3 s after its swallow animation when it ate a bot, and walks home 4 s after
// that when it drifted more than 4 m. Hurt, it runs to a random way point. While the world is
// frozen its states and animation stop; its agent and running sequences go on.
#include <array>
#include <memory>
#include <vector>

#include "engine/animation/AnimationMixer.h"
#include "engine/animation/Transitions.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/fsm/StateMachine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"

class Health;
class TriggerObjectById;

class MineralBot : public eng::Component {
    ENG_COMPONENT(MineralBot, eng::Component)
public:
    static void Describe(eng::Schema<MineralBot>& s);
    static constexpr float kScanDelay = 0.5f;
    static constexpr int kSwallowDelayMs = 2000;
    static constexpr int kSpitDelayMs = 3000;
    static constexpr int kHomeDelayMs = 4000;
    static constexpr float kHomeReach = 4;
    static constexpr int kMaxColliders = 16;

    static std::vector<MineralBot*>& InstancesList();

    class Idle : public eng::fsm::IState {
    public:
        explicit Idle(MineralBot& owner) : _owner(owner) {}
        void Enter() override;
        void Exit() override;
        void PrepareToEat(eng::GameObject* lured);
        void SetReadyToEat();

    private:
        MineralBot& _owner;
        bool _listening = false;
    };
    class PreConsume : public eng::fsm::IState {
    public:
        PreConsume(MineralBot& owner, float radius) : _owner(owner), _eatRadius(radius) {}
        void Enter() override;
        void Run() override;

    private:
        MineralBot& _owner;
        float _eatRadius;
        std::array<eng::Collider*, kMaxColliders> _eatingColliders{};
        float _scanDelay = kScanDelay;
        float _scanTimer = 0;
        std::vector<Health*> healths;
    };
    class Consume : public eng::fsm::IState {
    public:
        Consume(MineralBot& owner, float radius) : _owner(owner), _eatRadius(radius) {}
        void Enter() override { EnterAsync(); }
        eng::Task EnterAsync();
        bool ProcessHealths();
        eng::Task SetClosedIdle();
        void SetClosedIdleShortcut() { SetClosedIdle(); }

    private:
        MineralBot& _owner;
        std::array<eng::Collider*, kMaxColliders> _eatingColliders{};
        std::vector<Health*> healths;
        float _eatRadius;
        bool _isBotConsumed = false;
    };
    class Movilng : public eng::fsm::IState {
    public:
        explicit Movilng(MineralBot& owner) : _owner(owner) {}
        void Run() override;
        void Exit() override;
        eng::Quaternion TargetRotation = eng::QuatIdentity();

    private:
        MineralBot& _owner;
    };
    class Death : public eng::fsm::IState {
    public:
        explicit Death(MineralBot& owner) : _owner(owner) {}
        void Enter() override;

    private:
        MineralBot& _owner;
    };

    void SetRunAway();
    void SetDeath();
    void Move(eng::Vector3 point, eng::Quaternion targetRotation);
    void Move(eng::Vector3 point);
    void MoveToStart();
    void InstallStates();
    void Freeze();
    void Unfreeze();

    eng::fsm::StateMachine StateMachine;
    bool IsDead() const { return _isDead; }
    Health* EatingTarget() const { return _eatingTarget.Get(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Play(const std::shared_ptr<eng::PlaySetup>& clip, eng::fsm::IState* endsInto = nullptr);
    void TurnToward(eng::Vector3 point);
    // Healths of what lies in a sphere: a bot limb stands for its bot; no duplicates, never its own.
    int Gather(eng::Vector3 center, float radius, std::array<eng::Collider*, kMaxColliders>& buffer,
               std::vector<Health*>& out) const;
    static float RadiusOf(const eng::Transform* t);

    // Settings
    std::vector<eng::Ref<eng::Transform>> _wayPoints;
    std::shared_ptr<eng::PlaySetup> _idleClip, _preConsumeClip, _idleReadyClip, _consumeClip, _runClip, _deathClip;
    eng::Ref<eng::AnimationMixer> _animancer;
    eng::Ref<TriggerObjectById> _eatingTrigger;
    eng::Ref<eng::Transform> _eatingTrigger2;
    int _eatingMask = -5;
    eng::Ref<eng::GameObject> _resourcePrefab;
    eng::Ref<eng::Transform> _mouthCenter;
    eng::Ref<Health> _health;
    eng::Ref<eng::FeedbackPlayer> _deathPlayer;
    // State
    eng::Vector3 _startPoint{0, 0, 0};
    eng::Quaternion _startRot = eng::QuatIdentity();
    eng::Ref<eng::NavMeshAgent> _ai;
    eng::Ref<Health> _eatingTarget;
    bool _isDead = false;
    std::shared_ptr<Idle> SIdle;
    std::shared_ptr<PreConsume> SPreConsume;
    std::shared_ptr<Consume> SConsume;
    std::shared_ptr<Movilng> SMovilng;
    std::shared_ptr<Death> SDeath;
};
