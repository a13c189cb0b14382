/*
 * Runs a humanoid bot from creation to removal. Each frame it turns the state held by BotStates
 * into pose, speed, movement, turning, steps and shooting through the companions looked up in
 * OnCreate. Three flags steer the rest: IsActive is false while the bot is limp, IsDeath blocks
 * stand-ups, and _isRagdolledInFreeze makes Unfreeze drop the bot and raise it later instead of
 * just switching it back on. The DestroyBot calls meet in StartRetirement, which runs Retire once.
 */
#include "game/bots/BotBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/arsenal/AbstractGrabGun.h"
#include "game/bosses/BossActivator.h"
#include "game/bosses/BossBehaviour.h"
#include "game/bots/BotAggression.h"
#include "game/bots/BotAudio.h"
#include "game/bots/BotExploder.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotHitRigidbody.h"
#include "game/bots/BotLimiter.h"
#include "game/bots/BotMovement.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotRotation.h"
#include "game/bots/BotStates.h"
#include "game/bots/RagdollPart.h"
#include "game/core/GlobalFreezer.h"
#include "game/player/CharacterPuppet.h"
#include "game/player/UserControlThirdPerson.h"

void BotBehaviour::Describe(eng::Schema<BotBehaviour>& s) {
    s.Field("_hitRigidbody", &BotBehaviour::_hitRigidbody, "kinematic body the player bumps into (optional)")
        .Field("_armatureCenter", &BotBehaviour::_armatureCenter, "rig node the root bone hangs under while standing")
        .Field("_rootBone", &BotBehaviour::_rootBone, "the ragdoll's root bone")
        .Field("_botAudio", &BotBehaviour::_botAudio, "hurt and step sounds")
        .Field("_onDestroyPlayer", &BotBehaviour::_onDestroyPlayer, "removal feedback played when the dead body is retired")
        .Field("_lookAt", &BotBehaviour::_lookAt, "head and spine turn toward what the bot watches (optional)")
        .Field("_aim", &BotBehaviour::_aim, "gun arm aimed at the aggression target (optional)")
        .Field("IsPreview", &BotBehaviour::IsPreview, "a build-mode placement preview")
        .Op("Deactivate", &BotBehaviour::Deactivate)
        .Op("DeactivateWithRagdoll", &BotBehaviour::DeactivateWithRagdoll)
        .Op("DeactivateWithRagdollTime", &BotBehaviour::DeactivateWithRagdollTime)
        .Op("CallRagdoll", &BotBehaviour::CallRagdoll)
        .Op("DestroyBotImmediately", &BotBehaviour::DestroyBotImmediately)
        .Op("SetToPreview", &BotBehaviour::SetToPreview)
        .Op("AgressToBoss", &BotBehaviour::AgressToBoss)
        .Op("AgressToBossImmediate", &BotBehaviour::AgressToBossImmediate)
        .Op("SetNeutral", &BotBehaviour::SetNeutral)
        .Op("ReturnDelayed", &BotBehaviour::ReturnDelayed)
        .Op("FreezeShortcut", &BotBehaviour::FreezeShortcut)
        .Op("Unfreeze", &BotBehaviour::Unfreeze);
}

// ---- lifecycle ----

void BotBehaviour::OnCreate() {
    // A companion that is missing leaves a null reference, so the code below tests each one before
    // using it.
    _animator = GetComponentInChildren<eng::Animator>(true);
    _states = GetComponent<BotStates>();
    _movement = GetComponent<BotMovement>();
    _rotation = GetComponent<BotRotation>();
    _aggression = GetComponent<BotAggression>();
    _ragdoll = GetComponent<BotRagdoll>();
    _botHealth = GetComponent<BotHealth>();
    _exploder = GetComponent<BotExploder>();
    // The index is the count before this bot is added: with TotalCount at 2 the bot gets 2.
    Index.SetIndex(TotalCount);
    TotalCount += 1;
    // These two hooks last from creation to destruction, unlike those in OnEnable, so a disabled
    // bot still follows freezes.
    GlobalFreezer::OnFreeze.Add(this, &BotBehaviour::FreezeShortcut);
    GlobalFreezer::OnUnfreeze.Add(this, &BotBehaviour::Unfreeze);
}

void BotBehaviour::OnEnable() {
    // Each hook added here has its removal in OnDisable; add or drop them in pairs, or a bot
    // enabled twice reacts twice.
    if (BotStates* st = _states.Get()) st->OnDecisionChanged.Add(this, &BotBehaviour::SetBehaviour);
    if (BotMovement* m = _movement.Get()) m->OnJump.Add(this, &BotBehaviour::PlayJump);
    if (BotHealth* h = _botHealth.Get()) {
        h->OnDeath.Add(this, &BotBehaviour::DeactivateWithRagdoll);
        // DestroyBot has two overloads; the cast picks the one without a delay. OnDisable needs
        // the same cast to unhook it.
        h->OnDeath.Add(this, static_cast<void (BotBehaviour::*)()>(&BotBehaviour::DestroyBot));
        h->OnDamagedSource.Add(this, &BotBehaviour::ApplyAggression);
    }
    BossActivator::OnBossReleased.Add(this, &BotBehaviour::AgressToBoss);
    BossActivator::OnBossDeath.Add(this, &BotBehaviour::SetNeutral);
    if (BotRagdoll* r = _ragdoll.Get()) {
        r->OnInitialized.Add(this, &BotBehaviour::InitRagdollParts);
        // The ragdoll announces its limbs once; a bot enabled again afterwards must not miss them.
        if (r->IsInitialized()) InitRagdollParts();
        if (eng::FullBodySolver* ik = r->FullBodyIK()) ik->OnPostUpdate.Add(this, &BotBehaviour::SolveGaze);
    }
    // Enabled again after a disable: counted again, so the live count stays paired.
    if (Started()) RaiseCreated();
}

void BotBehaviour::InitRagdollParts() { SubscribeLimbs(true); }

void BotBehaviour::SubscribeLimbs(bool on) {
    BotRagdoll* r = _ragdoll.Get();
    // Both OnEnable and the ragdoll's OnInitialized can ask for the hooks. The flag lets only the
    // first through, so one grab does not call CallRagdoll twice, and it makes a second removal
    // harmless.
    if (!r || on == _limbsSubscribed) return;
    _limbsSubscribed = on;
    for (auto& ref : r->RagdollParts()) {
        RagdollPart* part = ref.Get();
        if (!part) continue;
        if (on) part->OnGrabbed.Add(this, &BotBehaviour::CallRagdoll);
        else part->OnGrabbed.Remove(this, &BotBehaviour::CallRagdoll);
    }
}

void BotBehaviour::OnDisable() {
    if (BotStates* st = _states.Get()) st->OnDecisionChanged.Remove(this, &BotBehaviour::SetBehaviour);
    if (BotMovement* m = _movement.Get()) m->OnJump.Remove(this, &BotBehaviour::PlayJump);
    if (BotHealth* h = _botHealth.Get()) {
        h->OnDeath.Remove(this, &BotBehaviour::DeactivateWithRagdoll);
        h->OnDeath.Remove(this, static_cast<void (BotBehaviour::*)()>(&BotBehaviour::DestroyBot));
        h->OnDamagedSource.Remove(this, &BotBehaviour::ApplyAggression);
    }
    BossActivator::OnBossReleased.Remove(this, &BotBehaviour::AgressToBoss);
    BossActivator::OnBossDeath.Remove(this, &BotBehaviour::SetNeutral);
    if (BotRagdoll* r = _ragdoll.Get()) {
        r->OnInitialized.Remove(this, &BotBehaviour::InitRagdollParts);
        if (eng::FullBodySolver* ik = r->FullBodyIK()) ik->OnPostUpdate.Remove(this, &BotBehaviour::SolveGaze);
    }
    SubscribeLimbs(false);
    // Only a bot that was counted is uncounted: one destroyed before it started never was.
    if (_counted) {
        _counted = false;
        OnDestroyed.Raise();
    }
}

// On the first run OnStart gets here, and after a disable OnEnable does. The flag keeps OnCreated
// and OnDestroyed strictly alternating for one bot, whichever path comes first.
void BotBehaviour::RaiseCreated() {
    if (_counted) return;
    _counted = true;
    OnCreated.Raise();
}

void BotBehaviour::OnStart() {
    RaiseCreated();
    if (UserControlThirdPerson* player = UserControlThirdPerson::Player.Get()) {
        // The player's root stays put while its body walks; the body is what a bot can see.
        CharacterPuppet* body = player->GetComponentInChildren<CharacterPuppet>();
        _lookTarget = body ? &body->transform() : &player->transform();
    }
    // A preview stays out of the limiter; for other bots Retire undoes this with RemoveBot.
    if (!IsPreview) BotLimiter::RegisterBot(this);
    // An activator given beforehand is kept; the current one is only the fallback.
    if (!_bossActivator) _bossActivator = BossActivator::CurrentInstance;
    if (BossActivator* a = _bossActivator.Get()) {
        // A bot that starts after the release missed OnBossReleased, so it catches up here.
        if (a->IsBossReleased && a->CurrentBoss) AgressToBoss();
    }
    // Also without an activator: a bot that appears in a frozen world holds still with it.
    if (GlobalFreezer::IsFreezed) Freeze();
}

void BotBehaviour::OnDestroy() {
    TotalCount -= 1;
    GlobalFreezer::OnFreeze.Remove(this, &BotBehaviour::FreezeShortcut);
    GlobalFreezer::OnUnfreeze.Remove(this, &BotBehaviour::Unfreeze);
    // The hook on the player's death is not removed by OnDisable, so one still in place must go
    // before this object does.
    if (_neutralOnPlayerDeath)
        if (Health* ph = _playerHealth.Get()) ph->OnDeath.Remove(this, &BotBehaviour::SetNeutral);
}

// ---- each frame ----

void BotBehaviour::SetPose(float movement, float speed) {
    // The pose value is only a goal that OnFrame eases toward, while the speed reaches the
    // movement at once. The pairs in use are 0 and 0 to stand, 0.5 and 1.5 to walk, 1 and 4 to
    // run.
    _movementValue = movement;
    if (BotMovement* m = _movement.Get()) m->SetSpeed(speed);
}

void BotBehaviour::Turn(eng::Vector3 toward) {
    // Rotate takes a direction, so the bot's own position is subtracted from the point to face.
    if (BotRotation* r = _rotation.Get()) r->Rotate(toward - transform().Position());
}

void BotBehaviour::OnFrame() {
    if (!IsActive) {
        // DeactivateWithRagdoll takes the root bone out of the hierarchy, so the object has to
        // follow the fallen body by hand, one unit below the bone: a root at height 1.3 puts the
        // object at 0.3.
        if (!IsPreview)
            if (eng::Transform* root = _rootBone.Get()) transform().SetPosition(root->Position() - eng::Vec3Up);
        return;
    }
    if (GlobalFreezer::IsFreezed) return;
    const float dt = eng::Time::DeltaTime();
    eng::Animator* anim = _animator.Get();
    if (anim) {
        const float v = anim->GetFloat("Movement");
        // Moves a share of the remaining gap each frame: at 0.02 s the share is 0.1, so a goal of
        // 1 gives 0.1, then 0.19. The clamp stops a frame longer than 0.2 s from overshooting.
        anim->SetFloat("Movement", v + (_movementValue - v) * eng::Clamp01(5 * dt));
    }
    BotStates* states = _states.Get();
    BotMovement* move = _movement.Get();
    if (!states || !move) return;
    BotAudio* audio = _botAudio.Get();
    eng::Transform* look = _lookTarget.Get();
    eng::Transform* watch = nullptr;
    eng::Transform* aimAt = nullptr;
    switch (states->CurrentState) {
        case States::Idle: SetPose(0, 0); break;
        case States::Walk:
            SetPose(0.5f, 1.5f);
            move->Move();
            if (audio) audio->PlayStepClip(1);
            break;
        case States::Run:
            SetPose(1, 4);
            move->Move();
            if (audio) audio->PlayStepClip(0.5f);
            break;
        case States::LookAtPlayer:
            // With no player to watch, this state cannot be carried out, so BotStates is asked to
            // start over. The null watch then lets the head ease back in Gaze.
            if (!look) {
                states->Restart();
                break;
            }
            SetPose(0, 0);
            Turn(look->Position());
            watch = look;
            break;
        case States::FollowPlayer:
            if (!look) {
                states->Restart();
                break;
            }
            // Within 3 units the bot stops walking but still turns toward the player.
            if (eng::Distance(transform().Position(), look->Position()) > 3) {
                SetPose(0.5f, 1.5f);
                move->MoveTo(look);
            } else {
                SetPose(0, 0);
            }
            Turn(look->Position());
            watch = look;
            break;
        case States::Aggressive: {
            BotAggression* agg = _aggression.Get();
            eng::Transform* target = agg ? agg->Target.Get() : nullptr;
            // The target can vanish while the bot fights it. SetNeutral also clears the shooting
            // pose, and the return leaves the gaze as it is for this frame.
            if (!target) {
                SetNeutral();
                return;
            }
            const float d = eng::Distance(transform().Position(), target->Position());
            bool pose;
            // Distance alone does not start the chase: a target at 30 units with the gun half
            // ready is still shot at from here. Once Shoot has run, the pending state is over and
            // the bot runs after it.
            if (d > 25 && !agg->InShootingPosition()) {
                SetPose(1, 4);
                move->MoveTo(target);
                pose = false;
            } else {
                SetPose(0, 0);
                // Called every standing frame, since readiness grows by frame time.
                agg->PrepareToShoot();
                pose = true;
            }
            if (anim) anim->SetBool("ShootPosition", pose);
            Turn(target->Position());
            watch = target;
            // While running, the head already watches the target but the gun arm stays down.
            if (pose) aimAt = target;
            break;
        }
    }
    Gaze(watch, aimAt, dt);
}

// The head follows what the bot watches and the gun arm its target, both easing in and out as
// the body turns; the solvers run after the full-body IK and only while it is on (never limp).
void BotBehaviour::Gaze(eng::Transform* look, eng::Transform* aim, float dt) {
    const float k = eng::Clamp01(5 * dt);
    _lookWeight += ((look ? 1.0f : 0.0f) - _lookWeight) * k;
    _aimWeight += ((aim ? 1.0f : 0.0f) - _aimWeight) * k;
    if (eng::LookAtSolver* l = _lookAt.Get()) {
        // Without a target the last position is kept, so the head eases away from it as the weight
        // falls instead of swinging to a new point.
        if (look) l->ikPosition = look->Position();
        l->positionWeight = _lookWeight;
    }
    if (eng::AimSolver* a = _aim.Get()) {
        if (aim) a->ikPosition = aim->Position();
        a->positionWeight = _aimWeight;
    }
}

void BotBehaviour::SolveGaze() {
    if (!IsActive) return;
    // Aim first: it turns the chest, and the head then settles on the target from there.
    if (eng::AimSolver* a = _aim.Get(); a && a->positionWeight > 0.001f) a->Solve();
    // The easing only comes close to 0, so the small threshold is what ends the solving once the
    // gaze has faded.
    if (eng::LookAtSolver* l = _lookAt.Get(); l && l->positionWeight > 0.001f) l->Solve();
}

// ---- decisions and aggression ----

void BotBehaviour::SetBehaviour(States state) {
    if (!IsActive) return;
    // Only wandering needs a fresh direction; the states that follow or fight steer by their
    // target each frame.
    if (state == States::Walk || state == States::Run)
        if (BotMovement* m = _movement.Get()) m->ChangeDirection();
}

void BotBehaviour::PlayJump() {
    if (eng::Animator* a = _animator.Get()) a->SetTrigger("Jump");
}

void BotBehaviour::ApplyAggression(DamageSource source) {
    BotAggression* agg = _aggression.Get();
    if (!agg) return;
    // Only the player and the boss give a target here; other sources leave the bot's aggression
    // unchanged.
    if (source == DamageSource::Player) {
        UserControlThirdPerson* player = UserControlThirdPerson::Player.Get();
        Health* ph = player ? player->GetComponent<Health>() : nullptr;
        if (!ph) return;
        _playerHealth = ph;
        // The health's Center is preferred as the point to aim at; the object's own position is
        // the fallback.
        agg->SetTarget(ph->Center ? ph->Center.Get() : &ph->transform());
        // One handler however often the player hits: sustained fire must not pile them up.
        if (!_neutralOnPlayerDeath) {
            ph->OnDeath.Add(this, &BotBehaviour::SetNeutral);
            _neutralOnPlayerDeath = true;
        }
    } else if (source == DamageSource::Boss) {
        BossActivator* a = _bossActivator.Get();
        BossBehaviour* boss = a ? a->CurrentBoss.Get() : nullptr;
        Health* bh = boss ? boss->GetComponent<Health>() : nullptr;
        if (!bh) return;  // the boss is gone before the delayed turn came
        agg->SetTarget(bh->Center ? bh->Center.Get() : &bh->transform());
    }
}

void BotBehaviour::SetNeutral() {
    if (BotStates* st = _states.Get()) st->Restart();
    if (eng::Animator* a = _animator.Get()) a->SetBool("ShootPosition", false);
    // Hook and flag are dropped together, so the next hit by the player can add the handler again.
    if (Health* ph = _playerHealth.Get(); ph && _neutralOnPlayerDeath) {
        ph->OnDeath.Remove(this, &BotBehaviour::SetNeutral);
        _neutralOnPlayerDeath = false;
    }
}

// The boss is looked up when the delay ends, not now. The text must stay equal to the name given
// in Describe.
void BotBehaviour::AgressToBoss() { Invoke("AgressToBossImmediate", 0.5f); }
void BotBehaviour::AgressToBossImmediate() { ApplyAggression(DamageSource::Boss); }

// ---- limp and stand-up ----

void BotBehaviour::Deactivate() {
    // With IsActive false, OnFrame runs no state, SolveGaze does nothing and SetBehaviour ignores
    // new decisions.
    IsActive = false;
    if (BotMovement* m = _movement.Get()) m->Deactivate();
    if (BotRagdoll* r = _ragdoll.Get()) r->TurnOffIK();
    if (BotHitRigidbody* hit = _hitRigidbody.Get()) hit->Deactivate();
}

void BotBehaviour::DeactivateWithRagdoll() {
    // The bone leaves the hierarchy with its world pose kept. OnFrame moves the object after the
    // bone, and a bone still hanging under it would be dragged along by each move.
    if (eng::Transform* root = _rootBone.Get()) root->SetParent(nullptr, true);
    Deactivate();
    // The animator must stop posing the bones before physics takes them over.
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(false);
    if (BotRagdoll* r = _ragdoll.Get()) r->StartRagdoll();
    // Knocked down while frozen: its stand-up will be refused, so the unfreeze must re-arm it.
    if (GlobalFreezer::IsFreezed) _isRagdolledInFreeze = true;
}

void BotBehaviour::DeactivateWithRagdollTime(float time) {
    DeactivateWithRagdoll();
    // A dead bot stays down. ReturnDelayed tests this again, because death may come during the
    // wait.
    if (!IsDeath) Invoke("ReturnDelayed", time);
}

void BotBehaviour::ResetRagdollParent() {
    if (eng::Transform* root = _rootBone.Get())
        if (eng::Transform* center = _armatureCenter.Get()) root->SetParent(center, true);
}

void BotBehaviour::CallRagdoll(bool flag) {
    if (IsDeath) return;
    // True comes with the grab and false with the release. A grab makes the bot limp and cancels
    // pending calls, so a stand-up asked for by an earlier knock does not come while it is held.
    // The release then asks for one 5 s later.
    if (flag) {
        if (GlobalFreezer::IsFreezed) _isRagdolledInFreeze = true;
        DeactivateWithRagdoll();
        CancelInvoke();
    } else if (!GlobalFreezer::IsFreezed) {
        Invoke("ReturnDelayed", 5);
    } else {
        // Let go in a frozen world, the bot is held still where it hangs. The flag makes Unfreeze
        // drop it again, which starts the stand-up that cannot happen now.
        _isRagdolledInFreeze = true;
        if (BotRagdoll* r = _ragdoll.Get()) {
            // With IsActive true, OnFrame stops at its freeze test instead of moving the object
            // after a root bone that is about to hang under it again.
            IsActive = true;
            ResetRagdollParent();
            r->DisableRagdoll();
            Freeze();
        }
    }
}

namespace {
// A limb in a grab gun's beam: the bot hangs there until let go, and the release asks for the
// stand-up again.
bool HeldByAGrabGun(const BotRagdoll* ragdoll) {
    if (!ragdoll) return false;
    for (const auto& ref : ragdoll->RagdollParts())
        if (const RagdollPart* part = ref.Get(); part && AbstractGrabGun::IsHeldByAny(part->Rigidbody())) return true;
    return false;
}
}  // namespace

void BotBehaviour::ReturnDelayed() {
    // Refused for a dead bot, in a freeze, where Unfreeze asks again, and for a bot already up:
    // two knocks leave two calls, and the second must do nothing.
    if (IsDeath || GlobalFreezer::IsFreezed || IsActive) return;
    // A knock on a carried limb asks for a stand-up too; the bot must not get up inside the beam.
    if (HeldByAGrabGun(_ragdoll.Get())) return;
    IsActive = true;
    if (BotMovement* m = _movement.Get()) m->Activate();
    // The bone goes back under the rig, keeping its world position, before it is lifted, so the
    // bot rises where its body lay.
    ResetRagdollParent();
    if (eng::Transform* root = _rootBone.Get()) root->SetPosition(root->Position() + 2.0f * eng::Vec3Up);
    if (BotHitRigidbody* hit = _hitRigidbody.Get()) hit->Activate();
    if (eng::Animator* a = _animator.Get()) {
        a->SetTrigger("StandUp");
        a->SetEnabled(true);
    }
    if (BotRagdoll* r = _ragdoll.Get()) r->DisableRagdoll();
}

// ---- freeze ----

void BotBehaviour::FreezeShortcut() { Freeze(); }

// Movement and full-body IK are switched off before the wait, the animator 50 ms of game time
// after it. DestroyToken ends the wait if the bot is destroyed meanwhile.
eng::Task BotBehaviour::Freeze() {
    eng::Log::Info("Freeze bot");
    if (BotMovement* m = _movement.Get()) m->Deactivate();
    if (BotRagdoll* r = _ragdoll.Get()) r->TurnOffIK();
    _lookTarget = nullptr;
    co_await eng::Tasks::Delay(50, eng::DelayKind::GameTime, eng::TaskPhase::Update, DestroyToken());
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(false);
    // A bot limp at this moment has its stand-up refused while the freeze lasts: knocked down for
    // 5 s and frozen after 1, it would stay down for good. The flag makes Unfreeze ask again.
    if (!IsActive) _isRagdolledInFreeze = true;
}

void BotBehaviour::Unfreeze() {
    if (_isRagdolledInFreeze) {
        eng::Log::Info("_isToolgunedInFreeze bleat");
        // Cleared first because CallRagdoll restarts the fall, and the frame code must treat the
        // bot as limp from here on.
        IsActive = false;
        if (eng::Transform* root = _rootBone.Get()) transform().SetPosition(root->Position() - eng::Vec3Up);
        _isRagdolledInFreeze = false;
        CallRagdoll(true);
        // Scheduled after CallRagdoll, whose CancelInvoke would otherwise remove this call.
        if (!IsDeath) Invoke("ReturnDelayed", 5);
    } else {
        eng::Log::Info("isNOTToolgunedInFreeze");
        // A bot that died during the freeze is not switched back on.
        if (!IsDeath) {
            if (BotMovement* m = _movement.Get()) m->Activate();
            if (BotRagdoll* r = _ragdoll.Get()) r->TurnOnIK();
            if (eng::Animator* a = _animator.Get()) a->SetEnabled(true);
        }
    }
    // DeactivateWithRagdoll sets the flag again if the world still reads as frozen during this
    // event. Left set, it would make the next unfreeze drop a standing bot.
    _isRagdolledInFreeze = false;
    // The freeze dropped the look target; the player is still there to look at.
    if (UserControlThirdPerson* player = UserControlThirdPerson::Player.Get()) {
        CharacterPuppet* body = player->GetComponentInChildren<CharacterPuppet>();
        _lookTarget = body ? &body->transform() : &player->transform();
    }
}

// ---- death, retirement, break-apart ----

void BotBehaviour::Explode(eng::Vector3 source) {
    if (BotExploder* e = _exploder.Get()) e->Explode(source);
}

void BotBehaviour::DestroyBot() {
    // Set at once, not when the body is removed, so that no pending stand-up lifts it during the
    // 10 s.
    IsDeath = true;
    StartRetirement(10);
}

void BotBehaviour::DestroyBot(float delay) {
    IsDeath = true;
    // Only a living bot is killed, so a body already at 0 HP does not go through Kill again.
    if (BotHealth* h = _botHealth.Get(); h && h->HP > 0) h->Kill();
    StartRetirement(delay);
}

// Leaves the health untouched and only shortens the wait to half a second.
void BotBehaviour::DestroyBotImmediately() {
    IsDeath = true;
    StartRetirement(0.5f);
}

// A body is retired once, whichever of death, the limiter or the creature came first.
void BotBehaviour::StartRetirement(float delay) {
    // The first caller's delay stands: with 10 s already running, a later request for 0.5 s
    // changes nothing.
    if (_retiring) return;
    _retiring = true;
    StartRoutine(Retire(delay));
}

eng::Routine BotBehaviour::Retire(float delay) {
    co_await eng::WaitSeconds{delay};
    // Back under the rig, the root bone goes with the object when that is destroyed; left loose,
    // it would stay in the world.
    ResetRagdollParent();
    if (BotRagdoll* r = _ragdoll.Get()) r->KillRagdoll();
    _retired = true;
    // Takes the bot off the limiter's list before the object can be destroyed below.
    BotLimiter::RemoveBot(this);
    if (eng::FeedbackPlayer* fb = _onDestroyPlayer.Get()) fb->Play();
    else eng::Destroy(&gameObject());  // no removal feedback: nothing else would ever clear the body
}

void BotBehaviour::KillRagdoll() {
    if (BotRagdoll* r = _ragdoll.Get()) r->KillRagdoll();
}
