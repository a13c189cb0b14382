#pragma once
// The humanoid bot: wanders between attention points, looks at and follows the player, and
// fights whoever hurt it (the player or a released boss). Grabs, hits and knock-downs throw it
// limp; it stands up again unless it is dying. Dead bodies are retired 10 s after death through
// the removal feedback, whose steps remove the body.
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ik/AimSolver.h"
#include "engine/ik/LookAtSolver.h"
#include "game/bots/Bot.h"
#include "game/bots/BotIndex.h"
#include "game/bots/States.h"
#include "game/core/damage/DamageSource.h"

class BotStates;
class BotMovement;
class BotRotation;
class BotAggression;
class BotRagdoll;
class BotHealth;
class BotExploder;
class BotHitRigidbody;
class BotAudio;
class Health;

class BotBehaviour : public Bot {
    ENG_COMPONENT(BotBehaviour, Bot)
public:
    static void Describe(eng::Schema<BotBehaviour>& s);

    BotIndex Index;
    bool IsActive = true;
    bool IsPreview = false;
    bool IsDeath = false;

    static inline eng::Event<> OnCreated;
    static inline eng::Event<> OnDestroyed;
    static inline int TotalCount = 0;

    // Bot
    void Deactivate() override;
    void DeactivateWithRagdoll() override;
    void DeactivateWithRagdollTime(float time) override;
    void CallRagdoll(bool flag) override;

    void Explode(eng::Vector3 source);
    void DestroyBot();
    void DestroyBot(float delay);
    void DestroyBotImmediately();
    void SetToPreview() { IsPreview = true; }
    void KillRagdoll();
    void AgressToBoss();
    void AgressToBossImmediate();
    void ApplyAggression(DamageSource source);
    void SetNeutral();
    void SetBehaviour(States state);
    void PlayJump();
    void ReturnDelayed();
    void ResetRagdollParent();
    void InitRagdollParts();
    void FreezeShortcut();
    void Unfreeze();

    eng::Transform* LookTarget() const { return _lookTarget.Get(); }
    eng::Transform* RootBone() const { return _rootBone.Get(); }
    bool RagdolledInFreeze() const { return _isRagdolledInFreeze; }
    bool Retired() const { return _retired; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RaiseCreated();
    eng::Task Freeze();
    eng::Routine Retire(float delay);
    void StartRetirement(float delay);
    void Turn(eng::Vector3 toward);
    void SetPose(float movement, float speed);
    void SubscribeLimbs(bool on);
    void Gaze(eng::Transform* look, eng::Transform* aim, float dt);
    void SolveGaze();

    // Settings
    eng::Ref<BotHitRigidbody> _hitRigidbody;
    eng::Ref<eng::Transform> _armatureCenter;
    eng::Ref<eng::Transform> _rootBone;
    eng::Ref<BotAudio> _botAudio;
    eng::Ref<eng::FeedbackPlayer> _onDestroyPlayer;
    eng::Ref<eng::LookAtSolver> _lookAt;  // solved after the full-body IK, so it rests with it
    eng::Ref<eng::AimSolver> _aim;
    // Companions, looked up when created
    eng::Ref<eng::Animator> _animator;
    eng::Ref<BotStates> _states;
    eng::Ref<BotMovement> _movement;
    eng::Ref<BotRotation> _rotation;
    eng::Ref<BotAggression> _aggression;
    eng::Ref<BotRagdoll> _ragdoll;
    eng::Ref<BotHealth> _botHealth;
    eng::Ref<BotExploder> _exploder;
    // State
    eng::Ref<eng::Transform> _lookTarget;
    eng::Ref<Health> _playerHealth;
    float _movementValue = 0;
    float _lookWeight = 0;
    float _aimWeight = 0;
    bool _isRagdolledInFreeze = false;
    bool _limbsSubscribed = false;
    bool _neutralOnPlayerDeath = false;
    bool _retiring = false;
    bool _retired = false;
    bool _counted = false;  // OnCreated raised and not yet answered by OnDestroyed
    static inline eng::Ref<class BossActivator> _bossActivator;
};
