/*
 * Carries a shock bot between standing, limp, frozen and dead, with IsActive, _isDeath and
 * _isRagdolledInFreeze deciding what each event may do. Grabs and death arrive as events and make
 * the body limp; a release starts a timer that ends in ReturnDelayed, which stands it up. A freeze
 * holds the pose, and Unfreeze either resumes or lets the body fall again. A subclass calls
 * BeginFrame first in its frame and goes on only if it returns true. Death leads to Retire after a
 * delay, while Explode removes the bot at once.
 */
#include "game/bots/ShockBotBase.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/bots/BotAudio.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotMovement.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/ShockBotAudio.h"
#include "game/bots/ShockBotExplosion.h"
#include "game/core/GlobalFreezer.h"
#include "game/player/CharacterCenter.h"
#include "game/player/CharacterPuppet.h"

void ShockBotBase::Describe(eng::Schema<ShockBotBase>& s) {
    s.Field("_rootBone", &ShockBotBase::_rootBone, "the ragdoll's root bone")
        .Field("_armatureCenter", &ShockBotBase::_armatureCenter, "rig node the root bone hangs under while standing")
        .Field("_animator", &ShockBotBase::_animator, "the body's animator")
        .Field("_onDestroyPlayer", &ShockBotBase::_onDestroyPlayer, "removal feedback played when the dead body is retired")
        .Field("_explosionPlayer", &ShockBotBase::_explosionPlayer, "fuse feedback; its material flash quickens with the fuse")
        .Field("_shockAudio", &ShockBotBase::_shockAudio, "alarm and blast sounds")
        .Field("_botAudio", &ShockBotBase::_botAudio, "hurt and step sounds")
        .Op("Deactivate", &ShockBotBase::Deactivate)
        .Op("DeactivateWithRagdoll", &ShockBotBase::DeactivateWithRagdoll)
        .Op("CallRagdoll", &ShockBotBase::CallRagdoll)
        .Op("ReturnDelayed", &ShockBotBase::ReturnDelayed)
        .Op("Explode", &ShockBotBase::Explode)
        .Op("DestroyBot", static_cast<void (ShockBotBase::*)()>(&ShockBotBase::DestroyBot))
        .Op("FreezeShortcut", &ShockBotBase::FreezeShortcut)
        .Op("Unfreeze", &ShockBotBase::Unfreeze);
}

// ---- lifecycle ----

void ShockBotBase::OnCreate() {
    _ragdoll = GetComponent<BotRagdoll>();
    _botHealth = GetComponent<BotHealth>();
    _movement = GetComponent<BotMovement>();
    _explosion = GetComponent<ShockBotExplosion>();
    // Held from create to destroy rather than from enable to disable, so a disabled bot still
    // hears a freeze and its end.
    GlobalFreezer::OnFreeze.Add(this, &ShockBotBase::FreezeShortcut);
    GlobalFreezer::OnUnfreeze.Add(this, &ShockBotBase::Unfreeze);
}

void ShockBotBase::OnEnable() {
    // The ragdoll forwards every limb's grab; one subscription covers limbs set up later too.
    if (BotRagdoll* r = _ragdoll.Get()) r->OnGrabbed.Add(this, &ShockBotBase::CallRagdoll);
    if (BotHealth* h = _botHealth.Get()) {
        h->OnDeath.Add(this, &ShockBotBase::DeactivateWithRagdoll);
        // The cast picks the overload without a delay, since the bare name is ambiguous; OnDisable
        // has to name the same one to remove it.
        h->OnDeath.Add(this, static_cast<void (ShockBotBase::*)()>(&ShockBotBase::DestroyBot));
        h->OnDamagedSource.Add(this, &ShockBotBase::ApplyAggression);
    }
}

void ShockBotBase::OnStart() {
    // A bot that appears during a freeze has missed OnFreeze, so it freezes itself here.
    if (GlobalFreezer::IsFreezed) Freeze();
}

void ShockBotBase::OnDisable() {
    if (BotRagdoll* r = _ragdoll.Get()) r->OnGrabbed.Remove(this, &ShockBotBase::CallRagdoll);
    if (BotHealth* h = _botHealth.Get()) {
        h->OnDeath.Remove(this, &ShockBotBase::DeactivateWithRagdoll);
        h->OnDeath.Remove(this, static_cast<void (ShockBotBase::*)()>(&ShockBotBase::DestroyBot));
        h->OnDamagedSource.Remove(this, &ShockBotBase::ApplyAggression);
    }
}

void ShockBotBase::OnDestroy() {
    GlobalFreezer::OnFreeze.Remove(this, &ShockBotBase::FreezeShortcut);
    GlobalFreezer::OnUnfreeze.Remove(this, &ShockBotBase::Unfreeze);
}

// ---- frame helpers ----

bool ShockBotBase::BeginFrame() {
    if (!IsActive) {
        if (eng::Transform* root = _rootBone.Get()) transform().SetPosition(root->Position() - eng::Vec3Up);
        return false;
    }
    return !GlobalFreezer::IsFreezed;
}

void ShockBotBase::EaseMovement(float dt) {
    if (eng::Animator* a = _animator.Get()) {
        const float v = a->GetFloat("Movement");
        // Covers a share of 5 * dt of the gap each frame: with dt at 0.02, a change from 0 to 1
        // gives 0.1, then 0.19. From a dt of 0.2 upward the clamp lands exactly on the goal
        // instead of overshooting.
        a->SetFloat("Movement", v + (_movementValue - v) * eng::Clamp01(5 * dt));
    }
}

void ShockBotBase::SetPose(float movement, float speed) {
    _movementValue = movement;
    if (BotMovement* m = _movement.Get()) m->SetSpeed(speed);
}

void ShockBotBase::TurnToward(eng::Vector3 point, float dt) {
    eng::Vector3 to = point - transform().Position();
    // Dropping the height keeps the bot upright as it turns. A point straight above or below then
    // leaves no direction to face, hence the early return.
    to.y = 0;
    if (eng::SqrMagnitude(to) < 1e-10f) return;
    transform().SetRotation(eng::Slerp(transform().Rotation(), eng::LookRotation(to, eng::Vec3Up), 5 * dt));
}

// The result tells only that a body was found: health is null when nothing above the body carries
// a Health, so it needs its own check.
bool ShockBotBase::FindPlayer(bool center, eng::Transform*& body, Health*& health) {
    eng::Component* c = nullptr;
    if (center) c = eng::World::Get().FindObjectOfType<CharacterCenter>();
    else c = eng::World::Get().FindObjectOfType<CharacterPuppet>();
    body = c ? &c->transform() : nullptr;
    health = c ? c->GetComponentInParent<Health>() : nullptr;
    return body != nullptr;
}

// ---- limp and stand-up ----

void ShockBotBase::Deactivate() {
    IsActive = false;
    if (BotMovement* m = _movement.Get()) m->Deactivate();
    if (BotRagdoll* r = _ragdoll.Get()) r->TurnOffIK();
}

void ShockBotBase::DeactivateWithRagdoll() {
    // Detached before the body goes limp, with its world pose kept, so BeginFrame can move the
    // object after the bone without dragging the bone along.
    if (eng::Transform* root = _rootBone.Get()) root->SetParent(nullptr, true);
    Deactivate();
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(false);
    if (BotRagdoll* r = _ragdoll.Get()) r->StartRagdoll();
}

void ShockBotBase::ReattachRootBone() {
    if (eng::Transform* root = _rootBone.Get())
        if (eng::Transform* center = _armatureCenter.Get()) root->SetParent(center, true);
}

// True means grabbed, false released. A grab drops the pending stand-up, so a bot caught again 3 s
// after a release does not rise while held; the full 5 s start over at the next release.
void ShockBotBase::CallRagdoll(bool flag) {
    if (_isDeath) return;
    eng::Log::Info(flag ? "CallRagdoll True" : "CallRagdoll False");
    if (flag) {
        if (GlobalFreezer::IsFreezed) _isRagdolledInFreeze = true;
        DeactivateWithRagdoll();
        CancelInvoke();
    } else if (!GlobalFreezer::IsFreezed) {
        Invoke("ReturnDelayed", 5);
    } else if (BotRagdoll* r = _ragdoll.Get()) {
        // Released while the world is frozen: the body is put back on its rig and held still, and
        // the flag makes Unfreeze drop it again.
        _isRagdolledInFreeze = true;
        IsActive = true;
        ReattachRootBone();
        r->DisableRagdoll();
        Freeze();
    }
}

void ShockBotBase::ReturnDelayed() {
    // Release and Unfreeze can each set a timer, and a freeze can begin while one runs, so a late
    // call must leave a dead, frozen or already standing bot alone.
    if (_isDeath || GlobalFreezer::IsFreezed || IsActive) return;
    IsActive = true;
    if (BotMovement* m = _movement.Get()) m->Activate();
    ReattachRootBone();
    if (eng::Transform* root = _rootBone.Get()) root->SetPosition(root->Position() + 2.0f * eng::Vec3Up);
    if (eng::Animator* a = _animator.Get()) {
        a->SetEnabled(true);
        a->SetTrigger("StandUp");
    }
    if (BotRagdoll* r = _ragdoll.Get()) r->DisableRagdoll();
}

// ---- freeze ----

void ShockBotBase::FreezeShortcut() { Freeze(); }

eng::Task ShockBotBase::Freeze() {
    if (BotMovement* m = _movement.Get()) m->Deactivate();
    if (BotRagdoll* r = _ragdoll.Get()) r->TurnOffIK();
    co_await eng::Tasks::Delay(50, eng::DelayKind::GameTime, eng::TaskPhase::Update, DestroyToken());
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(false);
    // A bot that was limp when the freeze came has its stand-up refused by ReturnDelayed, so it is
    // marked here for Unfreeze to start the 5 s anew.
    if (!IsActive) _isRagdolledInFreeze = true;
}

void ShockBotBase::Unfreeze() {
    if (_isRagdolledInFreeze) {
        IsActive = false;
        if (eng::Transform* root = _rootBone.Get()) transform().SetPosition(root->Position() - eng::Vec3Up);
        _isRagdolledInFreeze = false;
        // This cancels pending calls, so the new stand-up has to be set after it. On a dead bot it
        // returns at once.
        CallRagdoll(true);
        // A dead body stays down: nothing stands it up again.
        if (!_isDeath) Invoke("ReturnDelayed", 5);
    } else if (!_isDeath) {
        if (BotMovement* m = _movement.Get()) m->Activate();
        if (BotRagdoll* r = _ragdoll.Get()) r->TurnOnIK();
        if (eng::Animator* a = _animator.Get()) a->SetEnabled(true);
    }
    // CallRagdoll(true) marks the bot again if IsFreezed still reads true at this moment, so the
    // flag is cleared once more.
    _isRagdolledInFreeze = false;
}

// ---- death ----

void ShockBotBase::Explode() {
    if (ShockBotExplosion* e = _explosion.Get()) e->Explode();
    // The blast may have killed the bot itself; that death already counted it down.
    if (!_isDeath) {
        _isDeath = true;
        OnDeleted.Raise();
    }
    // The bone may be hanging detached, and then destroying the object alone would leave it in the
    // scene.
    if (eng::Transform* root = _rootBone.Get()) eng::Destroy(&root->gameObject());
    eng::Destroy(&gameObject());
}

void ShockBotBase::DestroyBot() { DestroyBot(10); }

void ShockBotBase::DestroyBot(float delay) {
    // Two separate guards: _isDeath keeps OnDeleted to one per bot, even when Explode raised it
    // first, and _retiring keeps a repeated call from starting a second countdown.
    if (!_isDeath) {
        _isDeath = true;
        OnDeleted.Raise();
    }
    if (_retiring) return;
    _retiring = true;
    StartRoutine(Retire(delay));
}

eng::Routine ShockBotBase::Retire(float delay) {
    co_await eng::WaitSeconds{delay};
    // The detached bone goes back under the rig so that it is removed together with the bot.
    ReattachRootBone();
    if (eng::FeedbackPlayer* fb = _onDestroyPlayer.Get()) fb->Play();
    else eng::Destroy(&gameObject());  // without a removal feedback nothing else clears the body
}
