/*
 * Drives an arena boss through a state machine: it waits at home, opens with an aimed attack, then
 * alternates between walking to a station and attacking there until it dies. The waiting, walking
 * and attacking states start a routine in Enter, stop it in Exit and choose their successor
 * themselves. movingTargetIndex links them: attacks set it, and Movement reads it for both the
 * goal and the choice of the next attack. Death, revival and the world freeze work beside the
 * states by switching the body's components on and off.
 */
#include "game/bosses/BigBossBehaviour.h"

#include <cmath>

#include "engine/animation/AnimState.h"
#include "engine/animation/AnimationMixer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Transitions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ik/AimSolver.h"
#include "engine/ik/FullBodySolver.h"
#include "engine/ik/LookAtSolver.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/arsenal/AIAimProjectileGun.h"
#include "game/bosses/BossEventsStatic.h"
#include "game/bosses/RectangleCoordinates.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/RagdollPart.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/damage/Health.h"
#include "game/core/world/ArenaMinigame.h"
#include "game/player/CharacterPuppet.h"
#include "game/player/UserControlThirdPerson.h"

namespace {
constexpr float kFade = 0.3f;
constexpr float kBlendTween = 0.2f;
constexpr float kAimBlend = 1.5f;
constexpr float kTrashAimBlend = 1.0f;
constexpr float kReturnFireDelay = 2.0f;
constexpr float kReturnFireLength = 10.0f;
constexpr float kTrashCooldown = 15.0f;
constexpr float kHomeChance = 0.3f;  // a draw above it sends the boss home
}  // namespace

void BigBossBehaviour::Describe(eng::Schema<BigBossBehaviour>& s) {
    s.Field("_analyticsId", &BigBossBehaviour::_analyticsId, "prefix of the death analytics event")
        .Field("_ik", &BigBossBehaviour::_ik, "full-body solver of the body")
        .Field("_aimIK", &BigBossBehaviour::_aimIK, "aim solver of the body")
        .Field("_lookAtIK", &BigBossBehaviour::_lookAtIK, "look-at solver of the head")
        .Field("_headBody", &BigBossBehaviour::_headBody, "the head's body; it flies off at death")
        .Field("_glassCollider", &BigBossBehaviour::_glassCollider, "switched off at death")
        .Field("_glassRenderer", &BigBossBehaviour::_glassRenderer, "switched off at death")
        .Field("_helath", &BigBossBehaviour::_helath, "the boss's health")
        .Field("_fullZone", &BigBossBehaviour::_fullZone, "centre of the target scan; scale x is the radius")
        .Field("_arenaCenter", &BigBossBehaviour::_arenaCenter, "the point the boss turns to")
        .Field("_arenaCenterUp", &BigBossBehaviour::_arenaCenterUp, "aim of the trash volleys; goal of the head")
        .Field("_visibleMask", &BigBossBehaviour::_visibleMask, "layers the scan sees")
        .Field("_gun", &BigBossBehaviour::_gun, "the aimed launcher")
        .Field("_botRagdoll", &BigBossBehaviour::_botRagdoll, "the body's ragdoll")
        .Field("_mixer", &BigBossBehaviour::_mixer, "the boss's animation mixer")
        .Field("_walkTransition", &BigBossBehaviour::_walkTransition, "walk blend; parameter = speed ratio")
        .Field("_idleClip", &BigBossBehaviour::_idleClip, "standing clip")
        .Field("_walkSpeed", &BigBossBehaviour::_walkSpeed, "walking speed of the agent")
        .Field("_movingTargets", &BigBossBehaviour::_movingTargets, "stations: 0 home, 1 and 2 the sides")
        .Field("movingTargetIndex", &BigBossBehaviour::movingTargetIndex, "the station the boss goes to next")
        .Field("_startAttackDuration", &BigBossBehaviour::_startAttackDuration, "seconds of the opening attack")
        .Field("_startAttackReadyPlayer", &BigBossBehaviour::_startAttackReadyPlayer, "played before the opening volley")
        .Field("_defaultAttackDuration", &BigBossBehaviour::_defaultAttackDuration, "seconds of an aimed attack")
        .Field("_defaultAttackReadyPlayer", &BigBossBehaviour::_defaultAttackReadyPlayer, "played before an aimed volley")
        .Field("_stepPlayer", &BigBossBehaviour::_stepPlayer, "played on each step while walking")
        .Field("_spawnProjectile", &BigBossBehaviour::_spawnProjectile, "trash volley projectile template")
        .Field("_spawnBounds", &BigBossBehaviour::_spawnBounds, "where trash volleys land")
        .Field("_spawnProjectilesCount", &BigBossBehaviour::_spawnProjectilesCount, "projectiles per trash volley")
        .Field("_spawnReadyPlayer", &BigBossBehaviour::_spawnReadyPlayer, "played before a trash volley")
        .Field("_lasersPlayer", &BigBossBehaviour::_lasersPlayer, "runs the lasers")
        .Field("_arenaController", &BigBossBehaviour::_arenaController, "stored only")
        .Field("_lasersDuration", &BigBossBehaviour::_lasersDuration, "stored only")
        .Op("StartFight", &BigBossBehaviour::StartFight)
        .Op("SetWaiting", &BigBossBehaviour::SetWaiting)
        .Op("StepEvent", &BigBossBehaviour::StepEvent)
        .Op("ScanTargets", &BigBossBehaviour::ScanTargets);
}

// ---- lifecycle ----

void BigBossBehaviour::OnCreate() {
    _t = &transform();
    _ai = GetComponent<eng::NavMeshAgent>();
    _animator = GetComponent<eng::Animator>();
    if (!_helath) _helath = GetComponent<Health>();
    // Read once here, so scaling the zone later does not change the scan radius.
    zoneScale = _fullZone ? _fullZone->LossyScale().x : 0.0f;
    if (eng::Rigidbody* head = _headBody.Get()) {
        eng::Transform& h = head->transform();
        // The head's rest pose is kept because death detaches it and Resurrect has to put it back.
        _headBodyParent = h.Parent();
        _headLocalPosition = h.LocalPosition();
        _headLocalRotation = h.LocalRotation();
    }
}

void BigBossBehaviour::OnStart() {
    InstallStates();
    // Limb poses are recorded while the body still stands; a ragdoll moves the limbs, and
    // Resurrect restores them from this list.
    if (BotRagdoll* r = _botRagdoll.Get())
        for (const auto& part : r->RagdollParts())
            if (RagdollPart* p = part.Get()) {
                eng::Transform& t = p->transform();
                _limbPoses.push_back({&t, t.LocalPosition(), t.LocalRotation()});
            }
    if (Health* h = _helath.Get()) {
        h->OnDeath.Add(this, &BigBossBehaviour::SetDeath);
        _deathHooked = true;
    }
    GlobalFreezer::OnFreeze.Add(this, &BigBossBehaviour::Freeze);
    GlobalFreezer::OnUnfreeze.Add(this, &BigBossBehaviour::Unfreeze);
    _freezeHooked = true;
}

void BigBossBehaviour::OnEnable() {
    // Being enabled in the middle of a world freeze would set the boss moving, so it freezes again
    // at once; this applies only after OnStart has run.
    if (GlobalFreezer::IsFreezed && Started()) Freeze();
}

void BigBossBehaviour::OnFrame() {
    if (StateMachine.CurrentState()) StateMachine.Run();
}

void BigBossBehaviour::OnDestroy() {
    // The flags tell whether OnStart got as far as subscribing, as a boss destroyed before its
    // start has nothing to remove.
    if (_deathHooked)
        if (Health* h = _helath.Get()) h->OnDeath.Remove(this, &BigBossBehaviour::SetDeath);
    if (!_freezeHooked) return;
    GlobalFreezer::OnFreeze.Remove(this, &BigBossBehaviour::Freeze);
    GlobalFreezer::OnUnfreeze.Remove(this, &BigBossBehaviour::Unfreeze);
}

void BigBossBehaviour::InstallStates() {
    SMovement = std::make_shared<Movement>(*this);
    SWaiting = std::make_shared<Waiting>(*this);
    SStartAttack = std::make_shared<StartAttack>(*this);
    SDefaultAttack = std::make_shared<DefaultAttack>(*this);
    SSpawnTrash = std::make_shared<SpawnTrash>(*this);
    SLasersAttack = std::make_shared<LasersAttack>(*this);
    SDeath = std::make_shared<Death>();
    // The states must be registered before the first SetState, which picks one by its type.
    StateMachine.AddStates({SMovement, SWaiting, SStartAttack, SDefaultAttack, SSpawnTrash, SLasersAttack, SDeath});
    StateMachine.SetState<Waiting>();
}

// ---- public steps ----

void BigBossBehaviour::StartFight() {
    BossEventsStatic::OnActivateBoss.Raise(_helath.Get());
    // This only sets a flag that the Wait routine polls, so the attack may begin up to a second
    // later, or after the walk home. Outside Waiting the call starts nothing, though the
    // activation event has gone out.
    if (StateMachine.IsInState<Waiting>()) SWaiting->StartAttackCall();
}

void BigBossBehaviour::SetWaiting() {
    // Resurrect is the way out of Death, so a dead boss ignores the request.
    if (!StateMachine.CurrentState() || StateMachine.IsInState<Death>()) return;
    StateMachine.SetState<Waiting>();
}

void BigBossBehaviour::SetDeath() {
    // Leaving the old state first runs its Exit, which stops its routine before the components are
    // switched off.
    if (StateMachine.CurrentState()) StateMachine.SetState<Death>();
    AnalyticsSender::SendEvent(_analyticsId + "_Death");
    ApplyDeathToComponents();
    eng::Rigidbody* head = _headBody.Get();
    eng::Transform* goal = _arenaCenterUp.Get();
    if (!head || !goal) return;
    const eng::Vector3 from = head->transform().Position();
    const eng::Vector3 to = goal->Position();
    if (eng::Distance(from, to) < 0.00001f) return;
    // Comes after ApplyDeathToComponents, since a kinematic body ignores forces. VelocityChange
    // leaves mass out, so kHeadPush is the speed gained toward the goal.
    head->AddForce(eng::Normalized(to - from) * kHeadPush, eng::ForceMode::VelocityChange);
}

// Shared by SetDeath and Unfreeze, so it must stand being run more than once on a dead boss.
// Disabling the component comes last and keeps OnFrame from running the state machine.
void BigBossBehaviour::ApplyDeathToComponents() {
    if (eng::NavMeshAgent* ai = _ai.Get()) {
        ai->ResetPath();
        ai->SetSpeed(0);
    }
    if (BotRagdoll* r = _botRagdoll.Get()) r->StartRagdoll();
    if (AIAimProjectileGun* g = _gun.Get()) {
        g->IsAutoFire = false;
        g->SetEnabled(false);
    }
    if (auto* c = _ik.Get()) c->SetEnabled(false);
    if (auto* c = _aimIK.Get()) c->SetEnabled(false);
    if (auto* c = _lookAtIK.Get()) c->SetEnabled(false);
    if (auto* c = _glassCollider.Get()) c->SetEnabled(false);
    if (auto* c = _glassRenderer.Get()) c->SetEnabled(false);
    if (eng::Rigidbody* head = _headBody.Get()) {
        head->SetKinematic(false);
        head->transform().SetParent(nullptr, true);
    }
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(false);
    SetEnabled(false);
}

// Undoes ApplyDeathToComponents piece by piece. The ragdoll is switched off before the limbs are
// posed, or physics would go on moving them, and the head is made kinematic before it is
// reattached for the same reason.
void BigBossBehaviour::Resurrect() {
    SetMaxSpeed(_walkSpeed);
    if (StateMachine.CurrentState()) StateMachine.SetState<Waiting>();
    if (BotRagdoll* r = _botRagdoll.Get()) r->DisableRagdoll();
    for (const LimbPose& pose : _limbPoses)
        if (eng::Transform* t = pose.limb.Get()) {
            t->SetLocalPosition(pose.position);
            t->SetLocalRotation(pose.rotation);
        }
    if (AIAimProjectileGun* g = _gun.Get()) {
        // Fire stays off and the old target is dropped, so the revived boss does not resume the
        // attack it died in.
        g->IsAutoFire = false;
        g->ClearTargetStart();
        g->SetEnabled(true);
    }
    if (auto* c = _ik.Get()) c->SetEnabled(true);
    if (auto* c = _aimIK.Get()) c->SetEnabled(true);
    if (auto* c = _lookAtIK.Get()) c->SetEnabled(true);
    if (auto* c = _glassCollider.Get()) c->SetEnabled(true);
    if (auto* c = _glassRenderer.Get()) c->SetEnabled(true);
    if (eng::Rigidbody* head = _headBody.Get()) {
        head->SetKinematic(true);
        eng::Transform& h = head->transform();
        h.SetParent(_headBodyParent.Get(), false);
        h.SetLocalPosition(_headLocalPosition);
        h.SetLocalRotation(_headLocalRotation);
    }
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(true);
    SetEnabled(true);
    if (Health* h = _helath.Get()) h->ResetHP();
}

// With the component disabled OnFrame no longer runs, so the attack timers stand still; zero speed
// holds the agent without clearing its path.
void BigBossBehaviour::Freeze() {
    SetEnabled(false);
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(false);
    if (auto* c = _ik.Get()) c->SetEnabled(false);
    SetMaxSpeed(0);
}

void BigBossBehaviour::Unfreeze() {
    // Everything is switched back on whatever the state, which undoes part of a dead boss's
    // shutdown; the last step applies it again.
    SetEnabled(true);
    if (eng::Animator* a = _animator.Get()) a->SetEnabled(true);
    if (auto* c = _ik.Get()) c->SetEnabled(true);
    SetMaxSpeed(_walkSpeed);
    // A dead boss stays down.
    if (StateMachine.IsInState<Death>()) ApplyDeathToComponents();
}

void BigBossBehaviour::ScanTargets() {
    // Fills visibleTargets with distinct combatants. Entries from visibleTargetsNum upward are
    // left over from earlier scans and must not be read.
    visibleTargetsNum = 0;
    eng::Transform* zone = _fullZone.Get();
    if (!zone) return;
    const int n =
        eng::Physics::OverlapSphere(zone->Position(), zoneScale, visibleTargetsColliders.data(), kBuffer, _visibleMask);
    for (int i = 0; i < n && visibleTargetsNum < kBuffer; ++i) {
        Health* h = visibleTargetsColliders[i] ? visibleTargetsColliders[i]->GetComponentInParent<Health>() : nullptr;
        if (!h || !h->IsCombat) continue;
        bool seen = false;
        // One character can have many colliders: three limbs of one bot and one of another give
        // two targets, not four.
        for (int k = 0; k < visibleTargetsNum && !seen; ++k) seen = visibleTargets[k] == h;
        if (!seen) visibleTargets[visibleTargetsNum++] = h;
    }
}

// ---- helpers ----

eng::Transform* BigBossBehaviour::PlayerBody() {
    UserControlThirdPerson* player = UserControlThirdPerson::Player.Get();
    if (!player) return nullptr;
    // The player's root stays put while its body walks; the body is what the boss aims at.
    CharacterPuppet* body = player->GetComponentInChildren<CharacterPuppet>();
    return body ? &body->transform() : &player->transform();
}

// Height is dropped so that the boss turns only about the vertical axis. The turn takes one second
// and callers do not wait for it; a boss standing on the centre has no direction to face and keeps
// its heading.
void BigBossBehaviour::TweenRotateToCenter() {
    eng::Transform* c = _arenaCenter.Get();
    if (!c) return;
    eng::Vector3 d = c->Position() - _t->Position();
    d.y = 0;
    if (eng::Magnitude(d) < 0.00001f) return;
    eng::Tweens::Rotate(_t.Get(), eng::LookRotation(eng::Normalized(d), eng::Vec3Up), 1.0f);
}

void BigBossBehaviour::PlayWalk() {
    eng::AnimationMixer* m = _mixer.Get();
    if (!m || !_walkTransition) return;
    // Movement::Run feeds the speed ratio into this state; the cast gives null if the transition
    // is not a linear blend, and Run then skips it.
    _walkState = dynamic_cast<eng::LinearBlendState*>(m->Play(*_walkTransition, kFade, eng::FadeKind::FixedSpeed));
}

void BigBossBehaviour::PlayIdle() {
    eng::AnimationMixer* m = _mixer.Get();
    if (m && _idleClip && _idleClip->HasClip()) m->Play(*_idleClip, kFade);
}

void BigBossBehaviour::StopAgent() {
    if (eng::NavMeshAgent* ai = _ai.Get()) ai->ResetPath();
}

void BigBossBehaviour::SetMaxSpeed(float speed) {
    if (eng::NavMeshAgent* ai = _ai.Get()) ai->SetSpeed(speed);
}

void BigBossBehaviour::SetGunFire(bool on) {
    if (AIAimProjectileGun* g = _gun.Get()) g->IsAutoFire = on;
}

void BigBossBehaviour::ClearGunTarget() {
    if (AIAimProjectileGun* g = _gun.Get()) g->ClearTargetStart();
}

void BigBossBehaviour::AimGun(eng::Transform* target, float blend) {
    AIAimProjectileGun* g = _gun.Get();
    // A null target, as when no player exists, leaves the gun's present target alone.
    if (g && target) g->SetTarget(target, blend);
}

void BigBossBehaviour::Play(eng::FeedbackPlayer* p) {
    if (p) p->Play();
}

// ---- Waiting ----

void BigBossBehaviour::Waiting::Enter() {
    eng::Log::Info("Waiting Enter");
    // Cleared before the routine starts, so a call left from an earlier wait cannot start the
    // fight.
    haveToAttack = false;
    _b.PlayWalk();
    _b.SetMaxSpeed(_b._walkSpeed);
    _b.SetGunFire(false);
    _waitHandle = _b.StartRoutine(Wait());
    if (Health* h = _b._helath.Get()) h->OnDamaged.Add(this, &Waiting::ShootToPlayer);
}

// Sends the boss home if it is farther away than kHomeRadius, then idles until haveToAttack is
// set. A call made during the walk is honoured on arrival, without the idle.
eng::Routine BigBossBehaviour::Waiting::Wait() {
    _b.ClearGunTarget();
    _b.movingTargetIndex = 0;
    eng::Transform* home = _b._movingTargets.empty() ? nullptr : _b._movingTargets[0].Get();
    eng::NavMeshAgent* ai = _b._ai.Get();
    if (home && ai && eng::Distance(_b._t->Position(), home->Position()) > kHomeRadius) {
        ai->SetDestination(home->Position());
        co_await eng::WaitSeconds{1};
        co_await eng::WaitUntil([ai] { return ai->ReachedDestination(); });
        _b.StopAgent();
        _b.TweenRotateToCenter();
    }
    if (haveToAttack) {
        StartAttack();
        co_return;
    }
    co_await eng::WaitSeconds{1};
    _b.PlayIdle();
    while (!haveToAttack) co_await eng::WaitSeconds{1};
    StartAttack();
}

void BigBossBehaviour::Waiting::StartAttackCall() {
    eng::Log::Info("Waiting to start call");
    haveToAttack = true;
}

void BigBossBehaviour::Waiting::StartAttack() {
    haveToAttack = false;
    _b.StateMachine.SetState<BigBossBehaviour::StartAttack>();
    eng::Log::Info("Waiting to start");
}

// A hit in this state heals the living boss by kWaitingHeal and aims the gun at the player again,
// but only one return-fire routine runs at a time: hits at 0 s and 5 s give a single burst from 2
// s to 12 s. The routine clears its own handle, so a later hit can start another.
void BigBossBehaviour::Waiting::ShootToPlayer() {
    Health* h = _b._helath.Get();
    if (!h || h->IsDead) return;
    h->Heal(kWaitingHeal);
    _b.AimGun(PlayerBody(), kAimBlend);
    if (!_shootHandle) _shootHandle = _b.StartRoutine(ShootProcess());
}

eng::Routine BigBossBehaviour::Waiting::ShootProcess() {
    co_await eng::WaitSeconds{kReturnFireDelay};
    _b.SetGunFire(true);
    co_await eng::WaitSeconds{kReturnFireLength};
    _b.SetGunFire(false);
    _b.ClearGunTarget();
    _shootHandle = {};
}

void BigBossBehaviour::Waiting::Exit() {
    _b.StopRoutine(_waitHandle);
    _waitHandle = {};
    // The burst may still be pending or firing when the fight starts; left running, it would
    // switch the gun on or off inside the next state.
    if (_shootHandle) _b.StopRoutine(_shootHandle);
    _shootHandle = {};
    if (Health* h = _b._helath.Get()) h->OnDamaged.Remove(this, &Waiting::ShootToPlayer);
    _b.SetGunFire(false);
}

// ---- StartAttack ----

void BigBossBehaviour::StartAttack::Enter() {
    eng::Log::Info("StartAttack Enter");
    _b.StopAgent();
    _b.TweenRotateToCenter();
    _b.StopRoutine(_handle);
    _handle = _b.StartRoutine(Attack());
    timer = _duration;
}

// The gun opens fire 1 + 3 + 2 = 6 s after entry. Run counts _duration down alongside, and if that
// ends first, Exit stops the routine and the gun stays silent.
eng::Routine BigBossBehaviour::StartAttack::Attack() {
    co_await eng::WaitSeconds{1};
    _b.StopAgent();
    _b.PlayIdle();
    eng::Transform* body = PlayerBody();
    co_await eng::WaitSeconds{3};
    _b.AimGun(body, kAimBlend);
    Play(_b._startAttackReadyPlayer.Get());
    co_await eng::WaitSeconds{2};
    _b.SetGunFire(true);
}

void BigBossBehaviour::StartAttack::Run() {
    timer -= eng::Time::DeltaTime();
    if (timer >= 0) return;
    // Draws one of the side stations; starting from 1 leaves home out.
    _b.movingTargetIndex = eng::Random::Range(1, 3);
    _b.StateMachine.SetState<Movement>();
}

void BigBossBehaviour::StartAttack::Exit() {
    _b.StopRoutine(_handle);
    _b.SetGunFire(false);
}

// ---- Movement ----

void BigBossBehaviour::Movement::Enter() {
    eng::Log::Info("Movement Enter");
    _b.PlayWalk();
    _b.SetMaxSpeed(_b._walkSpeed);
    scanDelay = 1;
    // Until Move sets this, Run does nothing: the agent gets its goal at 1 s and arrival is tested
    // only from 4 s, so a walk not yet under way is not taken for a finished one.
    _isMovingStarted = false;
    _b.StopRoutine(_handle);
    _handle = _b.StartRoutine(Move());
    // Removed again in Exit; a leftover subscription would double the step feedback on the next
    // walk.
    _b.OnStep.Add(this, &Movement::PlayStep);
}

eng::Routine BigBossBehaviour::Movement::Move() {
    _b.SetGunFire(false);
    if (eng::AimSolver* aim = _b._aimIK.Get()) aim->target = _b._arenaCenterUp;
    const int i = _b.movingTargetIndex;
    eng::Transform* station =
        i >= 0 && i < static_cast<int>(_b._movingTargets.size()) ? _b._movingTargets[i].Get() : nullptr;
    if (!station) eng::Log::Error("The arena boss has no station " + std::to_string(i));
    // With the station missing, the boss's own position is the goal, so it arrives where it stands
    // and the fight goes on.
    const eng::Vector3 goal = station ? station->Position() : _b._t->Position();
    co_await eng::WaitSeconds{1};
    _b.ClearGunTarget();
    if (eng::NavMeshAgent* ai = _b._ai.Get()) ai->SetDestination(goal);
    co_await eng::WaitSeconds{3};
    _isMovingStarted = true;
}

void BigBossBehaviour::Movement::Run() {
    if (!_isMovingStarted) return;
    eng::NavMeshAgent* ai = _b._ai.Get();
    if (!ai || ai->ReachedDestination()) {
        _b.StopAgent();
        _b.PlayIdle();
        _b.TweenRotateToCenter();
        // The station just reached decides the attack: home leads to lasers or an aimed volley, a
        // side to an aimed volley or trash. Naming LasersAttack three times weights the draw
        // toward it.
        if (_b.movingTargetIndex == 0)
            _b.SetRandomState<DefaultAttack, LasersAttack, LasersAttack, LasersAttack>();
        else
            _b.SetRandomState<DefaultAttack, SpawnTrash>();
        return;
    }
    // Moving at 1.5 with a _walkSpeed of 3 gives 0.5. A zero walk speed gives 0 instead of a
    // division by zero.
    const float ratio = _b._walkSpeed > 0 ? eng::Magnitude(ai->Velocity()) / _b._walkSpeed : 0.0f;
    if (_b._walkState && std::isfinite(ratio)) _b._walkState->TweenParameter(ratio, kBlendTween);
}

void BigBossBehaviour::Movement::PlayStep() { Play(_b._stepPlayer.Get()); }

void BigBossBehaviour::Movement::Exit() {
    _b.StopRoutine(_handle);
    _b.StopAgent();
    _b.OnStep.Remove(this, &Movement::PlayStep);
}

// ---- DefaultAttack ----

void BigBossBehaviour::DefaultAttack::Enter() {
    eng::Log::Info("DefaultAttack Enter");
    _timer = _duration;
    _b.AimGun(PlayerBody(), kAimBlend);
    _b.TweenRotateToCenter();
    _b.StopRoutine(_handle);
    _handle = _b.StartRoutine(Attack());
}

// Fire starts two seconds after entry, leaving _duration minus 2 s of shooting before Run ends the
// state.
eng::Routine BigBossBehaviour::DefaultAttack::Attack() {
    Play(_b._defaultAttackReadyPlayer.Get());
    co_await eng::WaitSeconds{2};
    _b.SetGunFire(true);
}

void BigBossBehaviour::DefaultAttack::Run() {
    _timer -= eng::Time::DeltaTime();
    if (_timer >= 0) return;
    // A draw of 0.5 sends the boss home; 0.2 keeps the index, so it heads for the same station
    // again. At home the index is already 0, and it stays there until the lasers are drawn.
    if (eng::Random::Value() > kHomeChance) _b.movingTargetIndex = 0;
    _b.StateMachine.SetState<Movement>();
}

void BigBossBehaviour::DefaultAttack::Exit() {
    _b.StopRoutine(_handle);
    _b.ClearGunTarget();
    _b.SetGunFire(false);
}

// ---- SpawnTrash ----

void BigBossBehaviour::SpawnTrash::Enter() {
    _b.StopRoutine(_handle);
    _handle = _b.StartRoutine(Attack());
}

// The routine itself ends the state: five projectiles take about 1 + 5 + 15 = 21 s. The gun is
// fired shot by shot here, not through IsAutoFire.
eng::Routine BigBossBehaviour::SpawnTrash::Attack() {
    _b.TweenRotateToCenter();
    _b.AimGun(_b._arenaCenterUp.Get(), kTrashAimBlend);
    Play(_b._spawnReadyPlayer.Get());
    co_await eng::WaitSeconds{1};
    for (int i = 0; i < _projectilesCount; ++i) {
        co_await eng::WaitEndOfFrame{};
        AIAimProjectileGun* gun = _b._gun.Get();
        RectangleCoordinates* bounds = _b._spawnBounds.Get();
        // A missing gun or rectangle costs the shot but not the pause, so the state still runs its
        // course.
        if (gun && bounds) gun->Shoot(bounds->GetRandomPoint(), _b._spawnProjectile.Get());
        else eng::Log::Error("The arena boss has no gun or no trash rectangle");
        co_await eng::WaitSeconds{1};
    }
    _b.ClearGunTarget();
    co_await eng::WaitSeconds{kTrashCooldown};
    if (eng::Random::Value() > kHomeChance) _b.movingTargetIndex = 0;
    _b.StateMachine.SetState<Movement>();
}

void BigBossBehaviour::SpawnTrash::Exit() { _b.StopRoutine(_handle); }

// ---- LasersAttack ----

void BigBossBehaviour::LasersAttack::Enter() {
    eng::Log::Info("Lasers Attack Enter");
    _b.StopRoutine(_handle);
    _handle = _b.StartRoutine(Attack());
    timer = _duration;
    // The lasers run in a feedback player that the boss's own Freeze does not touch, so this state
    // pauses and resumes it while active.
    GlobalFreezer::OnFreeze.Add(this, &LasersAttack::Pause);
    GlobalFreezer::OnUnfreeze.Add(this, &LasersAttack::Unpause);
}

eng::Routine BigBossBehaviour::LasersAttack::Attack() {
    co_await eng::WaitSeconds{1};
    _b.PlayIdle();
    co_await eng::WaitSeconds{1};
    Play(_b._lasersPlayer.Get());
    // The 15 s count from the lasers' start, so the state lasts about 17 s before the boss heads
    // for a side station.
    co_await eng::WaitSeconds{15};
    _b.movingTargetIndex = eng::Random::Range(1, 3);
    _b.StateMachine.SetState<Movement>();
}

void BigBossBehaviour::LasersAttack::Pause() {
    if (eng::FeedbackPlayer* p = _b._lasersPlayer.Get()) p->Pause();
}

void BigBossBehaviour::LasersAttack::Unpause() {
    if (eng::FeedbackPlayer* p = _b._lasersPlayer.Get()) p->Resume();
}

void BigBossBehaviour::LasersAttack::Exit() {
    _b.StopRoutine(_handle);
    // Handlers left behind would let a later freeze pause or resume the lasers player outside this
    // state.
    GlobalFreezer::OnFreeze.Remove(this, &LasersAttack::Pause);
    GlobalFreezer::OnUnfreeze.Remove(this, &LasersAttack::Unpause);
}
