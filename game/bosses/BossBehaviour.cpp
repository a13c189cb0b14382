/*
 * Drives the walking boss through four states: Patrol walks between way points and scans for
 * targets, Charge runs at a point and strikes there, Rage throws a volley, and Death plays a clip.
 * Patrol is the hub: its timers and random draws, or a hit, start the other two attacks, and both
 * return to it. States share the agent, mixer and guns through the boss, and each sets the agent's
 * speed on entry because the previous one left its own. Health events feed the boss bar and the
 * death, and the global freeze switches the whole component off and on.
 */
#include "game/bosses/BossBehaviour.h"

#include <cmath>

#include "engine/animation/AnimState.h"
#include "engine/animation/AnimationMixer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Transitions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Tweens.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/arsenal/AIAimHitscanGun.h"
#include "game/arsenal/PhysicalProjectile.h"
#include "game/arsenal/TweenProjectile.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/damage/Health.h"

namespace {
constexpr float kFade = 0.3f;
constexpr float kBlendTween = 0.2f;
constexpr float kJavelinRise = 8.0f;
constexpr float kJavelinSpeed = 80.0f;
constexpr float kJavelinAcceleration = 20.0f;
// Compared with a fresh random draw each time: once for each patrol scan that has a target to walk
// to, and twice in a row in HitReaction, where the two chances multiply to 0.01.
constexpr float kChargeChance = 0.1f;

// The zones are sized in the scene by their scale, and x is read as the radius. Patrol and Charge
// read it once when they are built, so scaling those zones later changes nothing. A missing zone
// gives 0.
float ScaleX(const eng::Ref<eng::Transform>& t) { return t ? t->LossyScale().x : 0.0f; }
}  // namespace

void BossBehaviour::Describe(eng::Schema<BossBehaviour>& s) {
    s.Field("_analyticsId", &BossBehaviour::_analyticsId, "prefix of the death analytics event")
        .Field("IsActive", &BossBehaviour::IsActive, "stored only")
        .Field("_mixer", &BossBehaviour::_mixer, "the boss's animation mixer")
        .Field("_walkTransition", &BossBehaviour::_walkTransition, "walk blend; parameter = speed ratio")
        .Field("_chargeHit", &BossBehaviour::_chargeHit, "the charge's strike; its event \"Hit\" deals the blow")
        .Field("_heavyAttack", &BossBehaviour::_heavyAttack, "the rage's throw; its end returns to patrol")
        .Field("_death1", &BossBehaviour::_death1, "one death clip")
        .Field("_death2", &BossBehaviour::_death2, "the other death clip")
        .Field("_maxSpeed", &BossBehaviour::_maxSpeed, "running speed of the agent")
        .Field("_walkSpeed", &BossBehaviour::_walkSpeed, "walking speed of the agent")
        .Field("_rb", &BossBehaviour::_rb, "the boss's body")
        .Field("_chargeHitZone", &BossBehaviour::_chargeHitZone, "centre of the charge's damage sphere; scale x is the radius")
        .Field("_visibleZone", &BossBehaviour::_visibleZone, "centre of the patrol scan; scale x is the radius")
        .Field("_visibleMask", &BossBehaviour::_visibleMask, "layers the scans see")
        .Field("_damageMask", &BossBehaviour::_damageMask, "layers the charge hurts")
        .Field("_possibleTargets", &BossBehaviour::_possibleTargets, "patrol way points (the activator sets them)")
        .Field("_gunLeft", &BossBehaviour::_gunLeft, "the left ray gun")
        .Field("_gunRight", &BossBehaviour::_gunRight, "the right ray gun")
        .Field("_health", &BossBehaviour::_health, "the boss's own health")
        .Field("_onDeathPlayer", &BossBehaviour::_onDeathPlayer, "played at the death")
        .Field("_onDeathEvent", &BossBehaviour::_onDeathEvent, "the scene's reactions, 7.5 s after the death")
        .Field("_projectileSpawns", &BossBehaviour::_projectileSpawns, "where javelins and rage projectiles start")
        .Field("_javelinProjectile", &BossBehaviour::_javelinProjectile, "javelin template (pooled)")
        .Field("_ragePlayer", &BossBehaviour::_ragePlayer, "played when the rage starts")
        .Field("_projectile", &BossBehaviour::_projectile, "rage projectile template (pooled)")
        .Field("_throwForce", &BossBehaviour::_throwForce, "minimum and maximum launch force of a rage projectile")
        .Field("_projectilesCount", &BossBehaviour::_projectilesCount, "rage projectiles per volley")
        .Field("_castDelay", &BossBehaviour::_castDelay, "seconds before the volley")
        .Field("_castInterval", &BossBehaviour::_castInterval, "seconds between rage projectiles")
        .Field("_rageZone", &BossBehaviour::_rageZone, "centre of the rage scan; scale x is the radius")
        .Op("SetDeathShortcut", &BossBehaviour::SetDeathShortcut);
}

// ---- lifecycle ----

void BossBehaviour::OnCreate() {
    _t = &transform();
    _ai = GetComponent<eng::NavMeshAgent>();
    _animator = GetComponent<eng::Animator>();
    // Only fills a gap: a Health or mixer already set in the scene wins over the one found on this
    // object.
    if (!_health) _health = GetComponent<Health>();
    if (!_mixer) _mixer = GetComponent<eng::AnimationMixer>();
}

void BossBehaviour::OnEnable() {
    Health* h = _health.Get();
    // The flag keeps each handler hooked once, however often the component is switched. Freeze and
    // Unfreeze switch it as well, so a frozen boss does not react to health events.
    if (!h || _subscribed) return;
    h->OnDeath.Add(this, &BossBehaviour::ProcessDamage);
    // Hooked after ProcessDamage, which passes the final health on to the listeners of OnDamaged.
    h->OnDeath.Add(this, &BossBehaviour::SetDeathShortcut);
    h->OnDamaged.Add(this, &BossBehaviour::ProcessDamage);
    h->OnDamagedSource.Add(this, &BossBehaviour::HitReaction);
    _subscribed = true;
}

void BossBehaviour::OnStart() {
    InstallStates();
    // These hooks stay while the component is disabled, because Freeze itself disables it and
    // Unfreeze must still arrive. That is why they are removed in OnDestroy and not in OnDisable.
    GlobalFreezer::OnFreeze.Add(this, &BossBehaviour::Freeze);
    GlobalFreezer::OnUnfreeze.Add(this, &BossBehaviour::Unfreeze);
    _freezeHooked = true;
    // Killed behind the doors before its release: it comes out dead, not walking.
    if (Health* h = _health.Get(); h && h->IsDead) StateMachine.SetState<Death>();
}

void BossBehaviour::OnFrame() {
    if (StateMachine.CurrentState()) StateMachine.Run();
}

void BossBehaviour::OnDisable() {
    Health* h = _health.Get();
    if (!h || !_subscribed) return;
    h->OnDeath.Remove(this, &BossBehaviour::ProcessDamage);
    h->OnDeath.Remove(this, &BossBehaviour::SetDeathShortcut);
    h->OnDamaged.Remove(this, &BossBehaviour::ProcessDamage);
    h->OnDamagedSource.Remove(this, &BossBehaviour::HitReaction);
    _subscribed = false;
}

void BossBehaviour::OnDestroy() {
    // A boss destroyed before its first start, for example behind the doors, has never hooked the
    // freezer.
    if (!_freezeHooked) return;
    GlobalFreezer::OnFreeze.Remove(this, &BossBehaviour::Freeze);
    GlobalFreezer::OnUnfreeze.Remove(this, &BossBehaviour::Unfreeze);
}

void BossBehaviour::InstallStates() {
    // The state constructors read the zones and the mixer, so this has to run after OnCreate has
    // filled them in. All states are added before the first SetState, which enters Patrol at once
    // and sends the agent off.
    SPatrol = std::make_shared<Patrol>(*this);
    SDeath = std::make_shared<Death>(*this);
    SCharge = std::make_shared<Charge>(*this);
    SRage = std::make_shared<Rage>(*this);
    StateMachine.AddStates({SPatrol, SRage, SCharge, SDeath});
    StateMachine.SetState<Patrol>();
}

// ---- health ----

void BossBehaviour::ProcessDamage() {
    if (Health* h = _health.Get()) OnDamaged.Raise(h->HP, h->TotalHP);
}

// 1 hit in 100 during patrol starts a charge toward the attacker.
void BossBehaviour::HitReaction(DamageSource) {
    // Hits matter only on patrol, so they cannot restart a charge, cut a rage short or stir a dead
    // boss.
    if (!StateMachine.IsInState<Patrol>()) return;
    if (eng::Random::Value() < kChargeChance) {
        // One hit in ten turns the patrol toward where the damage came from, even if no charge
        // follows. The destination has to be set before the state changes, since Charge picks none
        // itself and ends where the agent arrives.
        if (eng::NavMeshAgent* ai = _ai.Get(); ai && _health) ai->SetDestination(_health->DamageSourcePoint);
        if (eng::Random::Value() <= kChargeChance) StateMachine.SetState<Charge>();
    }
}

// The health event and the scene operation need a plain void method, so the task is started here
// and nobody waits for it.
void BossBehaviour::SetDeathShortcut() { SetDeath().Forget(); }

eng::Task BossBehaviour::SetDeath() {
    // No current state means the boss died before its states were built; OnStart then puts it into
    // Death.
    if (StateMachine.CurrentState()) StateMachine.SetState<Death>();
    AnalyticsSender::SendEvent(_analyticsId + "_Death");
    if (eng::FeedbackPlayer* p = _onDeathPlayer.Get()) p->Play();
    // The wait is tied to the life of the boss through DestroyToken. With the activator's default
    // of 10 s before the body is removed, the 7.5 s event still comes in time; a shorter respawn
    // delay would remove the boss first.
    co_await eng::Tasks::Delay(kDeathEventDelayMs, eng::DelayKind::GameTime, eng::TaskPhase::Update, DestroyToken());
    _onDeathEvent.Invoke();
}

// ---- freeze ----

void BossBehaviour::Freeze() {
    // This stops OnFrame and with it the current state's Run, but not routines already started, so
    // Rage::Attack checks the freezer itself.
    SetEnabled(false);
    if (eng::AnimationMixer* m = _mixer.Get()) m->Pause();
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(false);
    if (eng::NavMeshAgent* ai = _ai.Get()) {
        // The speed depends on the state: walking, running or 0. Unfreeze does not enter the state
        // again, so the value must be kept here to be put back.
        _prevMaxSpeed = ai->Speed();
        ai->SetSpeed(0);
    }
}

void BossBehaviour::Unfreeze() {
    SetEnabled(true);
    if (eng::AnimationMixer* m = _mixer.Get()) m->Resume();
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(true);
    if (eng::NavMeshAgent* ai = _ai.Get()) ai->SetSpeed(_prevMaxSpeed);
}

// ---- helpers ----

void BossBehaviour::SetMaxSpeed(float speed) {
    if (eng::NavMeshAgent* ai = _ai.Get()) ai->SetSpeed(speed);
}

void BossBehaviour::PlayWalk() {
    eng::AnimationMixer* m = _mixer.Get();
    if (!m || !_walkTransition) return;
    // The cast gives null when the mixer returns another kind of state; TweenWalk then does
    // nothing.
    _walkState = dynamic_cast<eng::LinearBlendState*>(m->Play(*_walkTransition, kFade, eng::FadeKind::FixedSpeed));
}

void BossBehaviour::TweenWalk(float value) {
    // The value comes from a division of speeds, and a NaN or infinity must not get into the blend
    // parameter.
    if (_walkState && std::isfinite(value)) _walkState->TweenParameter(value, kBlendTween);
}

eng::Transform* BossBehaviour::CenterOf(Health* h) {
    if (!h) return nullptr;
    // The aim point is the marked centre if there is one, else the object's own origin. The result
    // is null only for a null Health.
    return h->Center ? h->Center.Get() : &h->transform();
}

int BossBehaviour::GatherHealths(eng::Vector3 center, float radius, int mask, bool combatOnly,
                                 std::array<eng::Collider*, kBuffer>& colliders,
                                 std::array<Health*, kBuffer>& out) const {
    // At most kBuffer colliders are returned, and a body with many limbs uses up many of those
    // slots, so a crowd can fill the buffer before everybody is found.
    const int n = eng::Physics::OverlapSphere(center, radius, colliders.data(), kBuffer, mask);
    int count = 0;
    for (int i = 0; i < n && count < kBuffer; ++i) {
        Health* h = colliders[i] ? colliders[i]->GetComponentInParent<Health>() : nullptr;
        if (!h || (combatOnly && !h->IsCombat)) continue;
        bool seen = false;
        // Several colliders can belong to one Health, so each is compared with those already
        // stored. Five colliders on two characters give a count of 2, and area damage then reaches
        // each of them once. Entries of out past the count are left over from earlier scans.
        for (int k = 0; k < count && !seen; ++k) seen = out[k] == h;
        if (!seen) out[count++] = h;
    }
    return count;
}

// ---- Patrol ----

BossBehaviour::Patrol::Patrol(BossBehaviour& owner) : zoneScale(ScaleX(owner._visibleZone)), _b(owner) {}

void BossBehaviour::Patrol::Enter() {
    _b.PlayWalk();
    _b.SetMaxSpeed(_b._walkSpeed);
    SetRandomPath();
    // The first scan comes one second after entry and the next rage 10 to 30 s after it.
    // mineCastCapacity is not reset, so javelin charge saved up before a rage or a charge carries
    // over.
    scanDelay = 1;
    rageDelay = eng::Random::Range(10.0f, 30.0f);
}

void BossBehaviour::Patrol::SetRandomPath() {
    if (_b._possibleTargets.empty()) return;
    // The draw can return the point just reached. An empty list or a missing point leaves the old
    // destination in place.
    eng::Transform* p = _b._possibleTargets[eng::Random::Range(0, static_cast<int>(_b._possibleTargets.size()))].Get();
    if (eng::NavMeshAgent* ai = _b._ai.Get(); ai && p) ai->SetDestination(p->Position());
}

void BossBehaviour::Patrol::Run() {
    const float dt = eng::Time::DeltaTime();
    const eng::Vector3 pos = _b._t->Position();
    // The side function below is a cross product on the ground plane, so height plays no part.
    // Facing (0, 0, 1) with a target 3 units toward negative x, it gives 0 - 1 * -3 = 3, which is
    // left.
    const eng::Vector3 fwd = _b._t->Forward();
    // Positive: left of the boss; negative: right.
    auto side = [&](eng::Vector3 p) { return fwd.x * (p.z - pos.z) - fwd.z * (p.x - pos.x); };
    eng::NavMeshAgent* ai = _b._ai.Get();

    if (ai && ai->ReachedDestination()) SetRandomPath();
    rageDelay -= dt;
    mineCastCapacity += dt * mineCastReloadSpeed;
    if (rageDelay < 0) {
        _b.StateMachine.SetState<Rage>();
        // Rage has already been entered at this point. Going on would let patrol code overwrite
        // the speed and destination of the new state; the returns after each Charge below are
        // there for the same reason.
        return;
    }
    AIAimHitscanGun* gunLeft = _b._gunLeft.Get();
    AIAimHitscanGun* gunRight = _b._gunRight.Get();
    // Checked every frame, not only at scans, because the boss turns as it walks: a gun lets go of
    // its target as soon as that crosses to the other gun's side.
    if (Health* l = leftTarget.Get(); l && gunLeft && side(CenterOf(l)->Position()) < 0) gunLeft->ClearTargetStart();
    if (Health* r = rightTarget.Get(); r && gunRight && side(CenterOf(r)->Position()) > 0) gunRight->ClearTargetStart();

    scanDelay -= dt;
    if (scanDelay <= 0) {
        eng::Transform* zone = _b._visibleZone.Get();
        visibleTargetsNum = zone ? _b.GatherHealths(zone->Position(), zoneScale, _b._visibleMask, true,
                                                     visibleTargetsColliders, visibleTargets)
                                 : 0;
        scanDelay = 1;
        // A scan that finds nobody skips this block, so the last targets and gun aims stay as they
        // were.
        if (visibleTargetsNum > 0) {
            _b.SetMaxSpeed(_b._walkSpeed);
            leftTarget = nullptr;
            rightTarget = nullptr;
            int stoppedAt = -1;
            for (int i = 0; i < visibleTargetsNum; ++i) {
                Health* h = visibleTargets[i];
                // A stunned character is never chosen for a gun, though it still counts in
                // visibleTargetsNum.
                if (h->IsStunned) continue;
                const float s = side(CenterOf(h)->Position());
                if (s > 0 && !leftTarget) leftTarget = h;
                else if (s < 0 && !rightTarget) rightTarget = h;
                else continue;
                if (leftTarget && rightTarget) {
                    // The index of the target that completed the pair. With targets on the sides
                    // left, left, right, left, right, the guns get 0 and 2 and the search stops at
                    // 2.
                    stoppedAt = i;
                    break;
                }
            }
            // Javelins only when targets stand on both sides.
            if (stoppedAt >= 0 && eng::Random::Value() < mineCastCapacity * 0.2f && !_b._projectileSpawns.empty()) {
                // Starts at the target that completed the pair, so in that example 2, 3 and 4 can
                // get javelins while 0 and 1 are passed over. The chance of a volley is a fifth of
                // the capacity: 0.6 at a capacity of 3.
                for (int i = stoppedAt; i < visibleTargetsNum; ++i) {
                    eng::Transform* spawn =
                        _b._projectileSpawns[eng::Random::Range(0, static_cast<int>(_b._projectileSpawns.size()))].Get();
                    TweenProjectile* jav = spawn ? eng::ObjectPool::Take(_b._javelinProjectile.Get(), spawn->Position(),
                                                                         spawn->Rotation())
                                                 : nullptr;
                    if (jav)
                        jav->JavelinMove(spawn->Position() + spawn->Forward() * kJavelinRise, kJavelinSpeed,
                                         CenterOf(visibleTargets[i])->Position(), kJavelinAcceleration);
                    // One unit is spent per target, even if the pool gave no javelin. A capacity
                    // of 3 pays for three targets and 2.5 for two, since the loop stops once less
                    // than 1 is left.
                    mineCastCapacity -= 1;
                    if (mineCastCapacity < 1) break;
                }
            }
            if (Health* r = rightTarget.Get()) {
                // With targets on both sides the boss walks to the right one and shoots at both.
                // The destination is set before the draw because a charge runs to it.
                if (ai) ai->SetDestination(CenterOf(r)->Position());
                if (eng::Random::Value() <= kChargeChance) {
                    _b.StateMachine.SetState<Charge>();
                    return;
                }
                if (gunRight) gunRight->SetTarget(CenterOf(r));
            }
            if (Health* l = leftTarget.Get()) {
                if (gunLeft) gunLeft->SetTarget(CenterOf(l));
                // The left target steers the boss, and gets its own charge draw, only when nobody
                // is on the right, so one scan makes at most one draw.
                if (!rightTarget) {
                    if (ai) ai->SetDestination(CenterOf(l)->Position());
                    if (eng::Random::Value() <= kChargeChance) {
                        _b.StateMachine.SetState<Charge>();
                        return;
                    }
                }
            }
        }
    }
    const eng::Rigidbody* rb = _b._rb.Get();
    // The blend parameter is the share of the running speed, so 2 out of 8 gives 0.25. Without a
    // body or a running speed it is 0, which avoids a division by zero.
    _b.TweenWalk(rb && _b._maxSpeed > 0 ? eng::Magnitude(rb->Velocity()) / _b._maxSpeed : 0.0f);
}

// ---- Rage ----

BossBehaviour::Rage::Rage(BossBehaviour& owner) : _b(owner) {}

void BossBehaviour::Rage::Enter() {
    eng::AnimationMixer* m = _b._mixer.Get();
    // Made on the first rage and kept, so later rages reuse the same animation state.
    if (!state && m && _b._heavyAttack && _b._heavyAttack->HasClip()) state = m->CreateState(_b._heavyAttack->Clip);
    directionsNum = 0;
    const eng::Vector3 pos = _b._t->Position();
    if (eng::Transform* zone = _b._rageZone.Get()) {
        // Works on raw colliders, not through GatherHealths, so a character with five colliders in
        // the zone gets five entries and is five times as likely to be picked.
        visibleTargetsNum = eng::Physics::OverlapSphere(zone->Position(), zone->LossyScale().x,
                                                        visibleTargetsColliders.data(), kBuffer, _b._visibleMask);
        for (int i = 0; i < visibleTargetsNum && directionsNum < kBuffer; ++i) {
            eng::Collider* c = visibleTargetsColliders[i];
            const eng::Vector3 d = c->transform().Position() - pos;
            // A cheap distance that adds up the three axes: offsets of 1, 0.5 and 0.4 make 1.9 and
            // are skipped. It is measured to the collider, while the stored point is the
            // character's centre.
            if (std::abs(d.x) + std::abs(d.y) + std::abs(d.z) < 2) continue;
            Health* h = c->GetComponentInParent<Health>();
            if (!h || h == _b._health.Get()) continue;
            possibleDirections[directionsNum++] = CenterOf(h)->Position();
        }
    }
    if (directionsNum == 0) {
        // Nobody to throw at, so no volley starts. Entering Patrol draws a new delay, and the next
        // attempt comes 10 to 30 s later.
        _b.StateMachine.SetState<Patrol>();
        return;
    }
    const eng::Vector3 point = possibleDirections[eng::Random::Range(0, directionsNum)];
    // Normalizing a vector of almost no length would divide by about zero, so a point on top of
    // the boss gives a zero direction instead.
    const eng::Vector3 dir = eng::Distance(point, pos) < 0.00001f ? eng::Vector3(0) : eng::Normalized(point - pos);
    // This turn is the volley's only aiming: projectiles leave along the forward axis of their
    // spawn points, not toward the chosen point.
    eng::Tweens::Rotate(_b._t.Get(), eng::LookRotation(dir, eng::Vec3Up), 0.7f);
    if (eng::FeedbackPlayer* p = _b._ragePlayer.Get()) p->Play();
    if (m && state) {
        m->Play(state, kFade, eng::FadeKind::FixedSpeed);
        state->SetSpeed(_b._heavyAttack->Speed);
        // The end of the clip returns the boss to patrol, not the last projectile; Attack runs on
        // its own clock beside it.
        state->OnEnd.Add(this, [this] { ExitRage(); }, &_b);
    }
    // Has to come before the fallback below, because leaving the rage enters Patrol, which sets
    // the walking speed again. The volley is started first too, so a boss without the clip still
    // throws.
    _b.SetMaxSpeed(0);
    _b.StartRoutine(Attack());
    // No heavy-attack clip: nothing would ever end the rage.
    if (!state) ExitRage();
}

eng::Routine BossBehaviour::Rage::Attack() {
    // With a delay of 1 s, an interval of 0.2 s and five projectiles, the first leaves at 1 s and
    // the last at 1.8 s. A freeze holds back the next throw without using up its turn.
    co_await eng::WaitSeconds{_b._castDelay};
    for (int i = 0; i < _b._projectilesCount; ++i) {
        while (GlobalFreezer::IsFreezed) co_await eng::WaitSeconds{_b._castInterval};
        CastProjectile();
        co_await eng::WaitSeconds{_b._castInterval};
    }
}

void BossBehaviour::Rage::CastProjectile() {
    if (_b._projectileSpawns.empty()) return;
    eng::Transform* spawn = _b._projectileSpawns[eng::Random::Range(0, static_cast<int>(_b._projectileSpawns.size()))].Get();
    if (!spawn) return;
    PhysicalProjectile* p = eng::ObjectPool::Take(_b._projectile.Get(), spawn->Position(), spawn->Rotation());
    if (!p) return;
    p->gameObject().SetActive(true);
    // A random point between the two limits: with 10 and 20, a draw of 0.3 gives a force of 13.
    const float force = _b._throwForce.x + (_b._throwForce.y - _b._throwForce.x) * eng::Random::Value();
    p->Launch(spawn->Forward(), force);
}

void BossBehaviour::Rage::ExitRage() {
    eng::Log::Info("Exit rage");
    _b.StateMachine.SetState<Patrol>();
}

// ---- Charge ----

BossBehaviour::Charge::Charge(BossBehaviour& owner) : zoneScale(ScaleX(owner._chargeHitZone)), _b(owner) {
    eng::AnimationMixer* m = _b._mixer.Get();
    if (m && _b._chargeHit && _b._chargeHit->HasClip()) {
        // Made and hooked once, here in the constructor, because the same strike state serves all
        // charges. Hooking "Hit" on each entry would deal the blow several times.
        _strike = m->CreateState(_b._chargeHit->Clip);
        _strike->OnEvent("Hit").Add(this, [this] { Hit(); }, &_b);
    }
}

// Sets no destination: whoever starts a charge must have given the agent one, or it ends wherever
// the old path ends.
void BossBehaviour::Charge::Enter() {
    _b.PlayWalk();
    _b.SetMaxSpeed(_b._maxSpeed);
    scanDelay = kChargeScanDelay;
    _isFinished = false;
}

void BossBehaviour::Charge::Run() {
    eng::NavMeshAgent* ai = _b._ai.Get();
    // A boss without an agent counts as arrived. The flag starts the strike once, since Run goes
    // on each frame while the clip plays and the agent still stands at its goal.
    if ((!ai || ai->ReachedDestination()) && !_isFinished) {
        _isFinished = true;
        eng::AnimationMixer* m = _b._mixer.Get();
        if (m && _strike) {
            m->Play(_strike, _b._chargeHit->FadeDuration, _b._chargeHit->Mode);
            // The state is reused from charge to charge, so it is rewound to play from its
            // beginning.
            _strike->SetNormalizedTime(0);
            _strike->OnEnd.Add(this, [this] { ExitState(); }, &_b);
        } else {
            // No strike clip: the blow lands at once.
            Hit();
            ExitState();
            // Patrol is current by now, so the running damage and the blend below must not be
            // applied any more.
            return;
        }
    }
    const float speed = ai ? eng::Magnitude(ai->Velocity()) : 0.0f;
    if (scanDelay <= 0) {
        scanDelay = kChargeScanDelay;
        // Running into somebody hurts in proportion to the agent's speed at that moment, cut to a
        // whole number, so 7.9 becomes 7. The first such blow comes one full scan delay after
        // entry.
        SetAreaDamage(static_cast<int>(speed * kChargeDamagePerSpeed));
    } else {
        scanDelay -= eng::Time::DeltaTime();
    }
    _b.TweenWalk(_b._maxSpeed > 0 ? speed / _b._maxSpeed : 0.0f);
}

// The strike deals a fixed amount, whatever the speed, in the same zone as the running damage.
void BossBehaviour::Charge::Hit() { SetAreaDamage(kStrikeDamage); }

void BossBehaviour::Charge::ExitState() { _b.StateMachine.SetState<Patrol>(); }

void BossBehaviour::Charge::SetAreaDamage(int damage) {
    eng::Transform* zone = _b._chargeHitZone.Get();
    if (!zone) return;
    // Passing false takes in characters that are not in combat too. The boss's own Health is not
    // filtered out here as it is in Rage, so _damageMask decides whether the boss can be hit.
    hitTargetsNum = _b.GatherHealths(zone->Position(), zoneScale, _b._damageMask, false, hitTargetsColliders, hitTargets);
    for (int i = hitTargetsNum - 1; i >= 0; --i) hitTargets[i]->ApplyDamage(damage);
}

// ---- Death ----

void BossBehaviour::Death::Enter() {
    eng::AnimationMixer* m = _b._mixer.Get();
    // An even choice between the two clips. If the chosen one is missing, nothing is played, but
    // the boss is still stopped below.
    const std::shared_ptr<eng::ClipSetup>& clip = eng::Random::Value() > 0.5f ? _b._death1 : _b._death2;
    if (m && clip) m->Play(*clip, kFade, eng::FadeKind::FixedSpeed);
    _b.SetMaxSpeed(0);
}
