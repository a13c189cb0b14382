/*
 * Runs a creature that waits at a home spot, swallows what its lure brings in and returns, as a
 * state machine of five states. Idle opens the mouth when the lure triggers, PreConsume scans
 * until it finds a Health, Consume lunges and swallows, Movilng walks or runs, and Death ends the
 * hunt. Two of the steps are driven by clip ends, through handlers that Play attaches, and timed
 * coroutines in Consume do the rest. OnStart builds the states, so OnFrame, SetRunAway and
 * SetDeath test SIdle first.
 */
#include "game/bots/MineralBot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotRagdollPart.h"
#include "game/bots/ShockBotBehaviour.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/world/TriggerObjectById.h"

void MineralBot::Describe(eng::Schema<MineralBot>& s) {
    s.Field("_wayPoints", &MineralBot::_wayPoints, "places it runs away to when hurt")
        .Field("_idleClip", &MineralBot::_idleClip, "closed and resting")
        .Field("_preConsumeClip", &MineralBot::_preConsumeClip, "opening")
        .Field("_idleReadyClip", &MineralBot::_idleReadyClip, "open and waiting")
        .Field("_consumeClip", &MineralBot::_consumeClip, "lunge and swallow; its end starts the closing")
        .Field("_runClip", &MineralBot::_runClip, "running")
        .Field("_deathClip", &MineralBot::_deathClip, "dying")
        .Field("_animancer", &MineralBot::_animancer, "the mixer that plays the clips")
        .Field("_eatingTrigger", &MineralBot::_eatingTrigger, "lure trigger; half its world scale x is the open-mouth scan radius")
        .Field("_eatingTrigger2", &MineralBot::_eatingTrigger2, "centre of the swallow zone; half its world scale x is its radius")
        .Field("_eatingMask", &MineralBot::_eatingMask, "layers the mouth scans see")
        .Field("_resourcePrefab", &MineralBot::_resourcePrefab, "spat out after eating a bot")
        .Field("_mouthCenter", &MineralBot::_mouthCenter, "where the resource appears")
        .Field("_health", &MineralBot::_health, "its own health")
        .Field("_deathPlayer", &MineralBot::_deathPlayer, "played at its death (optional)")
        .Op("SetRunAway", &MineralBot::SetRunAway)
        .Op("SetDeath", &MineralBot::SetDeath)
        .Op("MoveToStart", &MineralBot::MoveToStart)
        .Op("Freeze", &MineralBot::Freeze)
        .Op("Unfreeze", &MineralBot::Unfreeze);
}

std::vector<MineralBot*>& MineralBot::InstancesList() {
    // Holds raw pointers, each valid from its creature's OnCreate to its OnDestroy.
    static std::vector<MineralBot*> list;
    return list;
}

// ---- lifecycle ----

void MineralBot::OnCreate() {
    InstancesList().push_back(this);
    _ai = GetComponent<eng::NavMeshAgent>();
}

void MineralBot::OnStart() {
    InstallStates();
    if (Health* h = _health.Get()) {
        h->OnDamaged.Add(this, &MineralBot::SetRunAway);
        h->OnDeath.Add(this, &MineralBot::SetDeath);
    }
    _startPoint = transform().Position();
    _startRot = transform().Rotation();
    GlobalFreezer::OnFreeze.Add(this, &MineralBot::Freeze);
    GlobalFreezer::OnUnfreeze.Add(this, &MineralBot::Unfreeze);
}

void MineralBot::OnFrame() {
    if (SIdle) StateMachine.Run();
}

void MineralBot::OnDestroy() {
    auto& list = InstancesList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    GlobalFreezer::OnFreeze.Remove(this, &MineralBot::Freeze);
    GlobalFreezer::OnUnfreeze.Remove(this, &MineralBot::Unfreeze);
    // The lure keeps no handler of a creature that is gone.
    if (SIdle) SIdle->Exit();
}

// Treats the x scale as a diameter: 3 gives a radius of 1.5. A missing transform gives 0.
float MineralBot::RadiusOf(const eng::Transform* t) { return t ? t->LossyScale().x * 0.5f : 0.0f; }

// The two radii are read here once, so scaling the triggers later does not change them.
void MineralBot::InstallStates() {
    SIdle = std::make_shared<Idle>(*this);
    eng::Transform* lure = _eatingTrigger ? &_eatingTrigger->transform() : nullptr;
    SPreConsume = std::make_shared<PreConsume>(*this, RadiusOf(lure));
    SConsume = std::make_shared<Consume>(*this, RadiusOf(_eatingTrigger2.Get()));
    SMovilng = std::make_shared<Movilng>(*this);
    SDeath = std::make_shared<Death>(*this);
    StateMachine.AddStates({SIdle, SPreConsume, SConsume, SMovilng, SDeath});
    StateMachine.SetState(SIdle.get());
}

// ---- helpers ----

void MineralBot::Play(const std::shared_ptr<eng::PlaySetup>& clip, eng::fsm::IState* endsInto) {
    eng::AnimationMixer* mixer = _animancer.Get();
    if (!mixer || !clip) return;
    // The end handler depends on the state passed in: the opening clip, with Idle, leads to
    // SetReadyToEat, and the swallow clip, with Consume, leads to SetClosedIdle. Other clips get
    // none.
    eng::AnimState* state = mixer->Play(*clip, clip->FadeDuration);
    if (state && endsInto == SIdle.get())
        state->OnEnd.Add(this, [this] { SIdle->SetReadyToEat(); }, this);
    else if (state && endsInto == SConsume.get())
        state->OnEnd.Add(this, [this] { SConsume->SetClosedIdleShortcut(); }, this);
}

void MineralBot::TurnToward(eng::Vector3 point) {
    eng::Vector3 to = point - transform().Position();
    // The turn is about the vertical only. A point straight above or below leaves no direction to
    // look along, so it is skipped.
    to.y = 0;
    if (eng::SqrMagnitude(to) < 1e-10f) return;
    eng::Tweens::Rotate(&transform(), eng::LookRotation(to, eng::Vec3Up), 0.7f);
}

// Returns the raw collider count, which can exceed out.size(): three limbs of one bot and a crate
// with a Health give 4 colliders but 2 healths. At most kMaxColliders, 16, are looked at, and
// triggers are ignored.
int MineralBot::Gather(eng::Vector3 center, float radius, std::array<eng::Collider*, kMaxColliders>& buffer,
                       std::vector<Health*>& out) const {
    out.clear();
    const int n = eng::Physics::OverlapSphere(center, radius, buffer.data(), kMaxColliders, _eatingMask,
                                              eng::QueryTriggerInteraction::Ignore);
    const Health* own = _health.Get();
    for (int i = 0; i < n; ++i) {
        eng::Collider* c = buffer[static_cast<size_t>(i)];
        if (!eng::IsAlive(c)) continue;
        Health* h = nullptr;
        if (auto* limb = c->GetComponent<BotRagdollPart>()) {
            BotRagdoll* owner = limb->Owner();
            if (!owner) continue;
            h = owner->GetComponent<Health>();
        } else {
            h = c->GetComponentInParent<Health>();
        }
        if (!h || h == own || std::find(out.begin(), out.end(), h) != out.end()) continue;
        out.push_back(h);
    }
    return n;
}

// ---- movement, hurt, death, freeze ----

void MineralBot::Move(eng::Vector3 point, eng::Quaternion targetRotation) {
    // A move under way is not redirected; the new request is ignored.
    if (StateMachine.IsInState<Movilng>()) return;
    if (eng::NavMeshAgent* a = _ai.Get()) a->SetDestination(point);
    Play(_runClip);
    SMovilng->TargetRotation = targetRotation;
    StateMachine.SetState(SMovilng.get());
}

void MineralBot::Move(eng::Vector3 point) { Move(point, eng::QuatIdentity()); }

void MineralBot::MoveToStart() { Move(_startPoint, _startRot); }

void MineralBot::SetRunAway() {
    // Besides a move or death in progress, the call is ignored before OnStart and without way
    // points. TargetRotation is left alone, so the run has no final facing.
    if (!SIdle || StateMachine.IsInState<Movilng>() || StateMachine.IsInState<Death>() || _wayPoints.empty()) return;
    eng::Transform* p = _wayPoints[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(_wayPoints.size())))].Get();
    if (!p) return;
    if (eng::NavMeshAgent* a = _ai.Get()) a->SetDestination(p->Position());
    Play(_runClip);
    StateMachine.SetState(SMovilng.get());
}

void MineralBot::SetDeath() {
    if (!SIdle || StateMachine.IsInState<Death>()) return;
    StateMachine.SetState(SDeath.get());
}

void MineralBot::Freeze() {
    SetEnabled(false);
    if (eng::AnimationMixer* m = _animancer.Get())
        if (eng::Animator* a = m->GetAnimator()) a->SetEnabled(false);
}

void MineralBot::Unfreeze() {
    SetEnabled(true);
    if (eng::AnimationMixer* m = _animancer.Get())
        if (eng::Animator* a = m->GetAnimator()) a->SetEnabled(true);
}

// ---- states ----

void MineralBot::Idle::Enter() {
    _owner.Play(_owner._idleClip);
    // _listening keeps a repeated Enter from adding a second handler. The handler is added under
    // this state's pointer, by which Exit removes it.
    if (TriggerObjectById* t = _owner._eatingTrigger.Get(); t && !_listening) {
        t->GetOnTriggered().Add(this, [this](eng::GameObject* lured) { PrepareToEat(lured); }, &_owner);
        _listening = true;
    }
}

void MineralBot::Idle::Exit() {
    // OnDestroy calls this whatever the current state is, so _listening decides whether there is a
    // handler to remove.
    if (TriggerObjectById* t = _owner._eatingTrigger.Get(); t && _listening) t->GetOnTriggered().Remove(this);
    _listening = false;
}

// Stays in Idle while the mouth opens; the state changes when the clip ends. The lured object
// itself is not used, as PreConsume scans for targets.
void MineralBot::Idle::PrepareToEat(eng::GameObject* /*lured*/) { _owner.Play(_owner._preConsumeClip, this); }

void MineralBot::Idle::SetReadyToEat() {
    // It may have been hurt or killed while the mouth was opening, and then a late clip end must
    // not pull it back to eating.
    if (_owner.StateMachine.IsInState<Idle>()) _owner.StateMachine.SetState(_owner.SPreConsume.get());
}

void MineralBot::PreConsume::Enter() {
    _owner.Play(_owner._idleReadyClip);
    _scanTimer = _scanDelay;
}

void MineralBot::PreConsume::Run() {
    if (_scanTimer > 0) {
        // The frame that uses up the delay returns as well, so the scan comes one frame later: at
        // 0.2 s a frame the timer goes 0.3, 0.1, -0.1 and the fourth frame scans.
        _scanTimer -= eng::Time::DeltaTime();
        return;
    }
    _scanTimer = _scanDelay;
    TriggerObjectById* lure = _owner._eatingTrigger.Get();
    if (!lure) return;
    _owner.Gather(lure->transform().Position(), _eatRadius, _eatingColliders, healths);
    if (healths.empty()) return;
    // The first health found is taken, not the nearest. It must be set before SetState because
    // Consume reads it on entry.
    _owner._eatingTarget = healths.front();
    _owner.TurnToward(healths.front()->transform().Position());
    _owner.StateMachine.SetState(_owner.SConsume.get());
}

eng::Task MineralBot::Consume::EnterAsync() {
    MineralBot& o = _owner;
    _isBotConsumed = false;
    o.Play(o._consumeClip, this);
    if (Health* target = o._eatingTarget.Get()) {
        const eng::Vector3 at = target->transform().Position();
        o.TurnToward(at);
        eng::NavMeshHit hit;
        // Without a mesh point within 5 of the target there is no lunge, but the swallow still
        // runs on whatever the zone holds by then.
        if (eng::NavMesh::SamplePosition(at, hit, 5)) {
            if (eng::NavMeshAgent* a = o._ai.Get()) a->SetDestination(hit.position);
            // Starts after 0.9 s and lasts 0.9 s, so it arrives at 1.8 s, just before the swallow
            // at 2 s.
            eng::Tweens::Move(&o.transform(), hit.position, 0.9f).SetDelay(0.9f);
        }
    }
    co_await eng::Tasks::Delay(kSwallowDelayMs, eng::DelayKind::GameTime, eng::TaskPhase::Update, o.DestroyToken());
    if (o._isDead) co_return;  // a dead creature swallows nothing
    _isBotConsumed = ProcessHealths();
}

bool MineralBot::Consume::ProcessHealths() {
    eng::Transform* zone = _owner._eatingTrigger2.Get();
    if (!zone) return false;
    const int n = _owner.Gather(zone->Position(), _eatRadius, _eatingColliders, healths);
    eng::Log::Info(std::to_string(n) + " colliders to eat");
    if (healths.empty()) return false;
    bool ateBot = false;
    const char* kind = "other";
    for (Health* h : healths) {
        // Dealing with an earlier entry may already have destroyed this one.
        if (!eng::IsAlive(h)) continue;
        // Anything without a BotHealth is killed but does not count as a bot, so it yields no
        // resource.
        if (!dynamic_cast<BotHealth*>(h)) {
            h->Kill();
            continue;
        }
        ateBot = true;
        if (auto* humanoid = h->GetComponent<BotBehaviour>()) {
            humanoid->DeactivateWithRagdoll();
            humanoid->DestroyBot(2);
            kind = "Bot";
        } else if (auto* kamikaze = h->GetComponent<ShockBotBehaviour>()) {
            kamikaze->DeactivateWithRagdoll();
            kamikaze->DestroyBot(2);
            kind = "ShockBot";
        }
    }
    // One event per swallow: the kind is that of the last recognised bot, or "other" if there was
    // none.
    AnalyticsSender::SendEvent("feeding", "type", kind);
    return ateBot;
}

// Runs from the end of the swallow clip while the state is still Consume. Each wait is followed by
// a death test, since dying does not cancel the wait.
eng::Task MineralBot::Consume::SetClosedIdle() {
    MineralBot& o = _owner;
    if (o._isDead) co_return;
    o.Play(o._idleClip);
    co_await eng::Tasks::Delay(kSpitDelayMs, eng::DelayKind::GameTime, eng::TaskPhase::Update, o.DestroyToken());
    if (o._isDead) co_return;
    // This is at least 3 s after entry, so the swallow at 2 s has already set the flag, whatever
    // the clip's length.
    if (_isBotConsumed)
        if (eng::GameObject* prefab = o._resourcePrefab.Get())
            if (eng::Transform* mouth = o._mouthCenter.Get())
                eng::World::Get().Instantiate(prefab, mouth->Position(), mouth->Rotation());
    // At 5 m from home it waits and walks back, reaching Idle through Movilng; at 4 m or less it
    // enters Idle where it stands.
    if (eng::Distance(o.transform().Position(), o._startPoint) > kHomeReach) {
        co_await eng::Tasks::Delay(kHomeDelayMs, eng::DelayKind::GameTime, eng::TaskPhase::Update, o.DestroyToken());
        if (o._isDead) co_return;
        o.MoveToStart();
    } else {
        o.StateMachine.SetState(o.SIdle.get());
    }
}

void MineralBot::Movilng::Run() {
    eng::NavMeshAgent* a = _owner._ai.Get();
    if (a && a->ReachedDestination()) _owner.StateMachine.SetState(_owner.SIdle.get());
}

void MineralBot::Movilng::Exit() {
    if (TargetRotation.w > 0.999999f) return;  // the identity: no final facing asked for
    if (eng::NavMeshAgent* a = _owner._ai.Get()) {
        // A destination 0.3 m ahead in the wanted direction replaces the old one. A death in
        // mid-walk passes through here too, and Death::Enter then clears the path.
        a->SetDestination(_owner.transform().Position() + (TargetRotation * eng::Vec3Forward) * 0.3f);
        _owner.transform().SetRotation(TargetRotation);
    }
    // Back to the identity, because SetRunAway sets no rotation and would otherwise reuse this
    // one.
    TargetRotation = eng::QuatIdentity();
}

void MineralBot::Death::Enter() {
    MineralBot& o = _owner;
    if (eng::NavMeshAgent* a = o._ai.Get()) a->ResetPath();
    // The coroutines in Consume look at this after their waits and stop.
    o._isDead = true;
    if (Health* h = o._health.Get()) {
        h->OnDamaged.Remove(&o, &MineralBot::SetRunAway);
        h->OnDeath.Remove(&o, &MineralBot::SetDeath);
    }
    o.Play(o._deathClip);
    if (eng::FeedbackPlayer* f = o._deathPlayer.Get()) f->Play();
}
