#pragma once
// What the kamikaze and the machine-gun shock bot share: the humanoid's ragdoll, health and
// navigation, the limp and stand-up cycle, the freeze, death and the retirement of the body.
// Shock bots are not in the bot limiter's queue and their limbs are never disabled.
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/bots/Bot.h"
#include "game/core/damage/DamageSource.h"

class BotAudio;
class BotHealth;
class BotMovement;
class BotRagdoll;
class Health;
class ShockBotAudio;
class ShockBotExplosion;

class ShockBotBase : public Bot {
    ENG_COMPONENT(ShockBotBase, Bot)
public:
    static void Describe(eng::Schema<ShockBotBase>& s);

    // Raised when a shock bot is marked dying and when a kamikaze detonates; once per bot.
    static inline eng::Event<> OnDeleted;

    bool IsActive = true;

    // Bot
    void Deactivate() override;
    void DeactivateWithRagdoll() override;
    void CallRagdoll(bool flag) override;

    virtual void SetTarget(eng::Transform* /*target*/) {}
    virtual void SetTarget(eng::Transform* /*target*/, Health* /*targetHealth*/) {}
    virtual void ReturnDelayed();
    virtual void ApplyAggression(DamageSource source) = 0;

    void Explode();
    void DestroyBot();
    void DestroyBot(float delay);
    void FreezeShortcut();
    void Unfreeze();

    bool IsDeath() const { return _isDeath; }
    bool RagdolledInFreeze() const { return _isRagdolledInFreeze; }
    BotHealth* GetBotHealth() const { return _botHealth.Get(); }
    BotMovement* Movement() const { return _movement.Get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shared by both kinds' frames: false when the bot is limp or the world frozen.
    bool BeginFrame();
    void EaseMovement(float dt);
    void SetPose(float movement, float speed);
    void TurnToward(eng::Vector3 point, float dt);
    // The player's body centre (or its mover when `center` is false) and the Health above it,
    // found scene-wide; false when there is no player.
    static bool FindPlayer(bool center, eng::Transform*& body, Health*& health);

    // Settings
    eng::Ref<eng::Transform> _rootBone;
    eng::Ref<eng::Transform> _armatureCenter;
    eng::Ref<eng::Animator> _animator;
    eng::Ref<eng::FeedbackPlayer> _onDestroyPlayer;
    eng::Ref<eng::FeedbackPlayer> _explosionPlayer;
    eng::Ref<ShockBotAudio> _shockAudio;
    eng::Ref<BotAudio> _botAudio;
    // Companions, looked up when created
    eng::Ref<ShockBotExplosion> _explosion;
    eng::Ref<BotMovement> _movement;
    eng::Ref<BotRagdoll> _ragdoll;
    eng::Ref<BotHealth> _botHealth;
    // State
    bool _isDeath = false;
    bool _isRagdolledInFreeze = false;
    float _movementValue = 0;

private:
    eng::Task Freeze();
    eng::Routine Retire(float delay);
    void ReattachRootBone();
    bool _retiring = false;
};
