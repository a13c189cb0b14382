/*
 * Drives a hovering mech through a state machine whose states call shared hover, turning and
 * moving steps on one rigidbody. A frame turns the stick into a world direction through the
 * camera's axes and then runs the current state; a physics step runs the state's physics part. The
 * hover step stores the ground's velocity for the moving step, so grounded states hover before
 * they move. Activate and Deactivate are a pair: input handlers, kinematic flag, enabled flag and
 * exit button set by one are turned back by the other.
 */
#include "game/titan/TitanController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/core/TimersHelper.h"
#include "game/core/damage/StaticExploder.h"
#include "game/core/input/GameControls.h"
#include "game/core/world/TriggerCooldown.h"
#include "game/arsenal/ExitButton.h"
#include "game/player/SkinsMetaData.h"
#include "game/player/ToggleCharacterController.h"

using eng::Vector3;

namespace {
constexpr float kSlamImpulse = 500;
constexpr float kSkinTweenTime = 0.5f;
constexpr float kTurnToTime = 0.3f;
// A share of the remaining rotation per call, not per second: a tilt of 20 degrees eases to 14,
// then to 9.8.
constexpr float kTiltSlerp = 0.3f;
constexpr float kTiltPitch = 20;
constexpr float kTiltRoll = 0.2f;

// The horizontal part of an axis, normalised, or zero when it has none.
Vector3 Flat(Vector3 v) {
    // A camera looking straight down has no horizontal forward; the length test below then gives
    // zero instead of dividing by almost nothing.
    v.y = 0;
    const float len = eng::Magnitude(v);
    return len > 1e-5f ? v / len : Vector3(0, 0, 0);
}

// A key missing from the JSON leaves the member as it was, so the defaults in the class hold for
// settings the scene omits.
template <class M>
void ReadKey(const eng::Json& j, const char* key, M& m, eng::LoadContext& ctx) {
    if (j.contains(key)) eng::Serde<M>::Read(j[key], m, ctx);
}
}  // namespace

void eng::Serde<TitanController::FallState>::Read(const Json& j, TitanController::FallState& m, LoadContext& ctx) {
    if (!j.is_object()) ThrowSetting("the fall state's slam values (an object)", j);
    // The names are checked before anything is read, so a misspelt key throws with the state still
    // untouched. A new slam value has to be added to this list as well as to the reads below,
    // Write and Copy.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "_explosionRadius" && it.key() != "_explosionDamage" && it.key() != "_explosionMask" &&
            it.key() != "_explosionPlayer")
            throw SettingError("unknown fall state key \"" + it.key() + "\"");
    ReadKey(j, "_explosionRadius", m._explosionRadius, ctx);
    ReadKey(j, "_explosionDamage", m._explosionDamage, ctx);
    ReadKey(j, "_explosionMask", m._explosionMask, ctx);
    ReadKey(j, "_explosionPlayer", m._explosionPlayer, ctx);
}

eng::Json eng::Serde<TitanController::FallState>::Write(const TitanController::FallState& m, SaveContext& ctx) {
    return Json{{"_explosionRadius", m._explosionRadius},
                {"_explosionDamage", m._explosionDamage},
                {"_explosionMask", m._explosionMask},
                {"_explosionPlayer", Serde<Ref<FeedbackPlayer>>::Write(m._explosionPlayer, ctx)}};
}

void eng::Serde<TitanController::FallState>::Copy(const TitanController::FallState& s, TitanController::FallState& d,
                                                   CopyContext& ctx) {
    d._explosionRadius = s._explosionRadius;
    d._explosionDamage = s._explosionDamage;
    d._explosionMask = s._explosionMask;
    Serde<Ref<FeedbackPlayer>>::Copy(s._explosionPlayer, d._explosionPlayer, ctx);
}

void TitanController::Describe(eng::Schema<TitanController>& s) {
    s.Field("_activeScale", &TitanController::_activeScale, "scale while ridden")
        .Field("_activateOnActivation", &TitanController::_activateOnActivation, "switched on at boarding")
        .Field("_deactivateOnDeactivation", &TitanController::_deactivateOnDeactivation, "switched off at leaving")
        .Field("_exitPoint", &TitanController::_exitPoint, "where the player comes back")
        .Field("_cooldown", &TitanController::_cooldown, "the boarding trigger's cooldown, started at leaving")
        .Field("Speed", &TitanController::Speed, "ground speed limit")
        .Field("_turnSpeedDegPerSec", &TitanController::_turnSpeedDegPerSec, "ground turning speed, degrees per second")
        .Field("_turningMultiplier", &TitanController::_turningMultiplier, "turn speed factor by the remaining turn (degrees)")
        .Field("_defaultHeight", &TitanController::_defaultHeight, "hover height on the ground")
        .Field("_defaultSpring", &TitanController::_defaultSpring, "hover spring on the ground")
        .Field("_hoverSpeed", &TitanController::_hoverSpeed, "speed limit in the air")
        .Field("_hoverTurnSpeed", &TitanController::_hoverTurnSpeed, "turning speed in the air")
        .Field("_hoverHeight", &TitanController::_hoverHeight, "height of the high hover")
        .Field("_hoverSpring", &TitanController::_hoverSpring, "spring of the high hover")
        .Field("_hoverDamper", &TitanController::_hoverDamper, "hover damper in every state")
        .Field("_rigidbody", &TitanController::_rigidbody, "the Titan's body")
        .Field("_groundLayers", &TitanController::_groundLayers, "layers the hover casts find as ground")
        .Field("SkinT", &TitanController::SkinT, "the visual model, tilted in flight")
        .Field("_coyoteTime", &TitanController::_coyoteTime, "seconds a missing ground still counts as ground")
        .Field("SFall", &TitanController::SFall, "the fall state and its slam")
        .Op("Activate", &TitanController::Activate)
        .Op("Deactivate", static_cast<void (TitanController::*)()>(&TitanController::Deactivate))
        .Op("LockMovement", &TitanController::LockMovement)
        .Op("UnlockMovement", &TitanController::UnlockMovement)
        .Op("JumpForced", &TitanController::JumpForced);
}

// ---- Lifecycle

void TitanController::OnCreate() {
    // Must come before InstallStates: entering DisabledState runs IdleState::Enter, whose moving
    // step reads the forward axis through _t.
    _t = &transform();
    if (eng::Camera* c = eng::Camera::main()) _cameraTransform = &c->transform();
    InstallStates();
    // The exact comparison with zero works because a zero Input multiplies both camera axes by
    // zero. Only Idle and Run change by transition; the air states are entered and left through
    // SetState.
    StateMachine.AddTransition<IdleState, RunState>([this] { return eng::SqrMagnitude(_movementDirection) != 0; });
    StateMachine.AddTransition<RunState, IdleState>([this] { return eng::SqrMagnitude(_movementDirection) == 0; });
    SkinsMetaData::ApplySelectedSkin();
    StateMachine.SetState<IdleState>();
}

void TitanController::InstallStates() {
    // The states use Initializer without a null check, so it is set before the first SetState
    // below.
    SIdle.Initializer = this;
    SRun.Initializer = this;
    SHover.Initializer = this;
    SJump.Initializer = this;
    SFall.Initializer = this;
    SAction.Initializer = this;
    SDisabled.Initializer = this;
    // The states live in the controller; the machine holds them without owning them.
    auto held = [](eng::fsm::IState& s) { return std::shared_ptr<eng::fsm::IState>(std::shared_ptr<void>(), &s); };
    // These pointers have no control block, so nothing is counted or deleted through them; they
    // stay valid only as long as this controller does.
    StateMachine.AddStates({held(SIdle), held(SRun), held(SHover), held(SJump), held(SFall), held(SAction),
                            held(SDisabled)});
    // Raised before the first state is set, so a listener that hooks the states' events here also
    // hears the first enter.
    OnStatesInstalled.Raise();
    StateMachine.SetState<DisabledState>();
}

void TitanController::OnEnable() { LastTitan = this; }

void TitanController::OnStart() {
    // Parks the Titan: it is put on the ground if there is some within reach, frozen as a
    // kinematic body and disabled, which makes IsRidden false.
    MoveToHoverHeight(_defaultHeight, 0.3f);
    if (eng::Rigidbody* rb = _rigidbody.Get()) rb->SetKinematic(true);
    SetEnabled(false);
}

void TitanController::OnDestroy() {
    UnsubscribeInput();
    // Another Titan may have been enabled since, and its entry must survive this one's
    // destruction.
    if (LastTitan.Get() == this) LastTitan = nullptr;
}

void TitanController::OnFrame() {
    // _gameControls is static and may outlive the map it points to, so the pointer is compared
    // with the current map before it is used.
    const bool readable = _gameControls && _gameControls == InputProvider::Current();
    // A locked or unreadable stick counts as centred. The state still runs below, so a locked
    // Titan goes on hovering and brakes.
    Input = _isMovementLocked || !readable ? eng::Vector2(0, 0)
                                                : _gameControls->Player().Move()->ReadValue<eng::Vector2>();
    MoveMagnitude = std::sqrt(Input.x * Input.x + Input.y * Input.y);
    Vector3 f(0, 0, 0), r(0, 0, 0);
    if (eng::Transform* cam = _cameraTransform.Get()) {
        f = Flat(cam->Forward());
        r = Flat(cam->Right());
    }
    // Stick up means away from the camera: Input (0, 1) with the camera facing +Z gives (0, 0, 1).
    // The length keeps the stick's deflection, which UpdateMoving uses to scale speed.
    _movementDirection = f * Input.y + r * Input.x;
    StateMachine.Run();
}

void TitanController::OnPhysicsStep() { StateMachine.PhysicsRun(); }

// ---- Boarding and leaving

void TitanController::Activate() {
    _gameControls = &InputProvider::GameControls();
    // The hover works by forces, which do not move a kinematic body.
    if (eng::Rigidbody* rb = _rigidbody.Get()) rb->SetKinematic(false);
    // Guards against a second Activate without a Deactivate between, which would add each handler
    // twice.
    if (!_subscribed) {
        GameControls::PlayerActions p = _gameControls->Player();
        p.Hit()->performed.Add(this, &TitanController::OnHitPerformed);
        p.Hit()->canceled.Add(this, &TitanController::OnHitCanceled);
        p.Jump()->performed.Add(this, static_cast<void (TitanController::*)(const eng::input::CallbackContext&)>(
                                          &TitanController::Jump));
        p.TurretCancel()->performed.Add(
            this, static_cast<void (TitanController::*)(const eng::input::CallbackContext&)>(&TitanController::Deactivate));
        _subscribed = true;
    }
    eng::Tweens::Scale(_t.Get(), _activeScale, 1.0f);
    SetEnabled(true);
    ExitButton::SetEnabled(true);
    for (const eng::Ref<eng::GameObject>& o : _activateOnActivation)
        if (o) o->SetActive(true);
    // With the stick centred, the Run to Idle transition takes over from here.
    StateMachine.SetState<RunState>();
    OnActivate.Raise();
}

// Reached from both Deactivate and OnDestroy; the flag turns the second call into a no-op.
void TitanController::UnsubscribeInput() {
    if (!_subscribed) return;
    _subscribed = false;
    // The map may already be gone (a fresh engine in tests drops it before the scene).
    if (!_gameControls || _gameControls != InputProvider::Current()) return;
    GameControls::PlayerActions p = _gameControls->Player();
    // Mirrors the four Adds in Activate; a handler added there needs its Remove here.
    p.Hit()->performed.Remove(this, &TitanController::OnHitPerformed);
    p.Hit()->canceled.Remove(this, &TitanController::OnHitCanceled);
    p.Jump()->performed.Remove(
        this, static_cast<void (TitanController::*)(const eng::input::CallbackContext&)>(&TitanController::Jump));
    p.TurretCancel()->performed.Remove(
        this, static_cast<void (TitanController::*)(const eng::input::CallbackContext&)>(&TitanController::Deactivate));
}

void TitanController::Deactivate() {
    // Leaving twice in one press (the key and the exit button) must not bring the player back twice.
    if (!Enabled()) return;
    UnsubscribeInput();
    // The Hit release handler has just been removed, so letting go of the button could no longer
    // end the turning routine.
    StopCorrection();
    if (TriggerCooldown* c = _cooldown.Get()) c->StartCooldown();
    MoveToHoverHeight(_defaultHeight, 0.5f);
    if (eng::Rigidbody* rb = _rigidbody.Get()) rb->SetKinematic(true);
    // Comes before the SetState below: if the Titan leaves during a fall, FallState::Exit asks
    // IsRidden and must find false, or it would show the exit button again.
    SetEnabled(false);
    eng::Tweens::Scale(_t.Get(), 1.0f, 0.5f);
    ExitButton::SetEnabled(false);
    for (const eng::Ref<eng::GameObject>& o : _deactivateOnDeactivation)
        if (o) o->SetActive(false);
    // This exits the current state, so leaving in mid-fall also sets off the slam, at the position
    // reached above.
    StateMachine.SetState<IdleState>();
    OnDeactivate.Raise();
    ToggleCharacterController::EnableCharacterS(_exitPoint.Get());
}

// ---- Jumps

void TitanController::Jump() {
    // One button toggles: from the jump or the hover it drops the Titan, from every other state, a
    // fall included, it lifts it.
    if (StateMachine.IsInState<HoverState>() || StateMachine.IsInState<JumpState>()) StateMachine.SetState<FallState>();
    else StateMachine.SetState<JumpState>();
}

void TitanController::JumpForced(float force) {
    // The argument is a change of speed, not a physical force: a velocity of (2, 0, 0) with 5
    // becomes (2, 5, 0).
    if (eng::Rigidbody* rb = _rigidbody.Get()) rb->SetVelocity(rb->Velocity() + eng::Vec3Up * force);
    StateMachine.SetState<JumpState>();
}

bool TitanController::IsJumpHolding() const {
    return _gameControls && _gameControls == InputProvider::Current() && _gameControls->Player().Jump()->IsPressed();
}

// Samples add up until the UpdateMoving overload with a speed limit adds the sum to the velocity
// and clears it, so several samples between two steps all count.
void TitanController::Move(Vector3 deltaPosition, eng::Quaternion) { fixedDeltaPosition += deltaPosition; }

// ---- Turning toward the camera while Hit is held

void TitanController::OnHitPerformed(const eng::input::CallbackContext&) {
    // A repeated press replaces the running routine, so two never turn the Titan at once.
    StopCorrection();
    _correctionCoroutine = StartRoutine(TurnToCamera());
}

void TitanController::OnHitCanceled(const eng::input::CallbackContext&) { StopCorrection(); }

void TitanController::StopCorrection() {
    if (_correctionCoroutine) StopRoutine(_correctionCoroutine);
    _correctionCoroutine = {};
}

eng::Routine TitanController::TurnToCamera() {
    co_await TimersHelper::WaitFixed;
    // The loop has no end of its own; StopCorrection ends it. The states keep turning toward the
    // stick meanwhile.
    while (true) {
        if (eng::Transform* cam = _cameraTransform.Get()) UpdateTurning(cam->EulerAnglesWorld().y, _turnSpeedDegPerSec);
        co_await TimersHelper::WaitFixed;
    }
}

// ---- Steps

void TitanController::HoverProcessing(float h, float k, float c, float o) {
    eng::Rigidbody* rb = _rigidbody.Get();
    if (!rb) return;
    eng::RaycastHit hit;
    // The sphere starts with its lowest point o above the pivot, so over flat ground at depth d it
    // travels o + d. The cast length 2 * o + h therefore finds ground down to h + o below the
    // pivot: 2 units with h and o both 1.
    const Vector3 origin = _t->Position() + eng::Vec3Up * (o + 1);
    if (!eng::Physics::SphereCast(origin, 1, eng::Vec3Down, hit, 2 * o + h, _groundLayers)) {
        // Until the timer runs out a miss leaves _isGrounded as it was, so a short gap does not
        // count as leaving the ground. No force is applied meanwhile, and _otherVelocity keeps the
        // last ground's value.
        if (_coyoteTimer > 0) _coyoteTimer -= eng::Time::DeltaTime();
        else _isGrounded = false;
        return;
    }
    _isGrounded = true;
    _coyoteTimer = _coyoteTime;
    // Cleared on each hit, so static ground does not inherit the velocity of a moving platform
    // left behind.
    _otherVelocity = Vector3(0, 0, 0);
    if (hit.rigidbody) _otherVelocity = hit.rigidbody->Velocity();
    const float vd = eng::Dot(rb->Velocity(), eng::Vec3Down);
    const float od = eng::Dot(_otherVelocity, eng::Vec3Down);
    // A downward force: hit.distance - h - o is how far the pivot is above its hover height, and
    // the damper works on the speed relative to the ground, so a sinking platform is followed.
    // With k and c at 1 and h at 1, a pivot 0.5 above still ground and sinking at 2 gives -0.5 - 2
    // = -2.5, a push upward.
    const float force = (hit.distance - h - o) * k - (vd - od) * c;
    rb->AddForce(eng::Vec3Down * force);
}

void TitanController::UpdateMoving(float speedLimit, float lerp) {
    eng::Rigidbody* rb = _rigidbody.Get();
    if (!rb) return;
    const Vector3 v = rb->Velocity();
    const float m = eng::Magnitude(_movementDirection);
    // The target is halfway between the present speed and the limit, scaled by the stick. From
    // rest with limit 8 and full stick it is 4, of which a lerp of 0.4 takes 1.6 in this step; the
    // speed settles at 8. Half stick settles near 2.7, not at 4.
    float s = (std::sqrt(v.x * v.x + v.z * v.z) + speedLimit) * 0.5f * m;
    if (Input.y < 0) s = -s;
    const float l = eng::Clamp01(lerp);
    const Vector3 fw = _t->Forward();
    // Only the horizontal part is steered, relative to the ground's velocity; the vertical part is
    // left to the hover and gravity, apart from the samples gathered by Move.
    const Vector3 next(v.x + l * (_otherVelocity.x + s * fw.x - v.x) + fixedDeltaPosition.x, v.y + fixedDeltaPosition.y,
                       v.z + l * (_otherVelocity.z + s * fw.z - v.z) + fixedDeltaPosition.z);
    rb->SetVelocity(next);
    fixedDeltaPosition = Vector3(0, 0, 0);
}

void TitanController::UpdateMoving(Vector3 targetVelocity) {
    eng::Rigidbody* rb = _rigidbody.Get();
    if (!rb) return;
    const Vector3 v = rb->Velocity();
    // Goes halfway to the target at each call, 2 toward 6 giving 4, and ignores the ground's
    // velocity and the gathered Move samples.
    rb->SetVelocity({(v.x + targetVelocity.x) * 0.5f, v.y, (v.z + targetVelocity.z) * 0.5f});
}

float TitanController::WishYaw() const {
    // Yaw 0 is +Z and 90 is +X, hence x before z.
    float target = std::atan2(_movementDirection.x, _movementDirection.z) * eng::math::Rad2Deg;
    // Backing up keeps the front turned away from the wish direction. With the camera facing +Z
    // and the stick straight back, 180 + 180 = 360, the same heading as 0, while UpdateMoving
    // drives in reverse.
    if (Input.y < 0) target += 180;
    return target;
}

float TitanController::TurnedYaw(float from, float target, float turnSpeed) const {
    const float g = _turningMultiplier.Evaluate(std::fabs(target - from));
    // The curve scales the largest step: at factor 1, 90 degrees per second and a 0.02 s step it
    // is 1.8 degrees.
    return eng::MoveTowardsAngle(from, target, g * turnSpeed * eng::Time::DeltaTime());
}

void TitanController::UpdateTurning(float turnSpeed) {
    // Without a direction, atan2 would give yaw 0 and the Titan would swing round to world +Z.
    if (eng::SqrMagnitude(_movementDirection) < 1e-10f) return;
    UpdateTurning(WishYaw(), turnSpeed);
}

void TitanController::UpdateTurning(float targetAngle, float turnSpeed) {
    const Vector3 e = _t->EulerAnglesWorld();
    _t->SetEulerAngles({e.x, TurnedYaw(e.y, targetAngle, turnSpeed), e.z});
}

void TitanController::UpdateSkinRotation() {
    eng::Transform* skin = SkinT.Get();
    if (!skin) return;
    if (eng::SqrMagnitude(_movementDirection) < 1e-10f) {
        skin->SetLocalRotation(eng::Slerp(skin->LocalRotation(), eng::QuatIdentity(), kTiltSlerp));
        return;
    }
    const float a = _t->EulerAnglesWorld().y;
    const float b = skin->LocalEulerAngles().z;
    const float reached = TurnedYaw(a, WishYaw(), _turnSpeedDegPerSec);
    // Compares the coming yaw step with the roll the model already has, wrapped to at most 180
    // either way. A step of 1.8 degrees from a level model gives 358.2, then -1.8; once the roll
    // reads 358.2 the difference is 0 and the roll holds.
    float delta = eng::Repeat(a - reached - b, 360);
    if (delta > 180) delta -= 360;
    // Full stick pitches the model by 20 degrees, half stick by 10, and the sign flips when
    // backing up.
    float pitch = kTiltPitch * MoveMagnitude;
    if (Input.y < 0) pitch = -pitch;
    const eng::Quaternion tilt = eng::Euler(pitch, 0, b + kTiltRoll * delta);
    skin->SetLocalRotation(eng::Slerp(skin->LocalRotation(), tilt, kTiltSlerp));
}

void TitanController::TurnTo(eng::Transform* target) {
    if (!target) return;
    const Vector3 d = target->Position() - _t->Position();
    const Vector3 e = _t->EulerAnglesWorld();
    eng::Tweens::Rotate(_t.Get(), Vector3(e.x, std::atan2(d.x, d.z) * eng::math::Rad2Deg, e.z), kTurnToTime);
}

void TitanController::TurnTo(Vector3 targetRotation) { eng::Tweens::Rotate(_t.Get(), targetRotation, kTurnToTime); }

void TitanController::TweenSkinRotation(eng::Quaternion targetLocalRotation) {
    if (eng::Transform* skin = SkinT.Get())
        eng::Tweens::LocalRotate(skin, eng::EulerAngles(targetLocalRotation), kSkinTweenTime);
}

void TitanController::MoveToHoverHeight(float hoverHeight, float rayOverLength) {
    eng::RaycastHit hit;
    // With no ground within reach the Titan stays where it is.
    if (!eng::Physics::Raycast(_t->Position(), eng::Vec3Down, hit, hoverHeight + rayOverLength, _groundLayers)) return;
    // The pivot goes onto the ground itself, not to the hover height above it. Body and transform
    // are both set so that they agree.
    if (eng::Rigidbody* rb = _rigidbody.Get()) rb->SetPosition(hit.point);
    _t->SetPosition(hit.point);
}

float TitanController::GetScaledSpeed() const {
    const eng::Rigidbody* rb = _rigidbody.Get();
    if (!rb || Speed == 0) return 0;
    const Vector3 v = rb->Velocity();
    // Adds the two axis speeds instead of taking the length, so the result depends on heading:
    // with Speed 8, moving at 8 gives 1 along an axis and about 1.41 on a diagonal.
    return (std::fabs(v.x) + std::fabs(v.z)) / Speed;
}

// ---- States

void TitanController::IdleState::Enter() {
    Initializer->UpdateTurning(Initializer->_turnSpeedDegPerSec);
    Initializer->UpdateMoving(Initializer->Speed, 0.4f);
    OnSetupAction.Raise();
}

void TitanController::IdleState::Run() {
    Initializer->UpdateTurning(Initializer->_turnSpeedDegPerSec);
    OnUpdateAction.Raise();
}

void TitanController::IdleState::PhysicsRun() {
    Initializer->DefaultHoverProcessing(1);
    // With no wish direction this is the brake: over still ground 8 falls to 4.8, then to 2.88.
    Initializer->UpdateMoving(Initializer->Speed, 0.4f);
}

void TitanController::IdleState::Exit() { OnStopAction.Raise(); }

void TitanController::RunState::Enter() { OnSetupAction.Raise(); }

void TitanController::RunState::Run() { OnUpdateAction.Raise(); }

void TitanController::RunState::PhysicsRun() {
    Initializer->DefaultHoverProcessing(1);
    // Turning precedes moving because the speed is applied along the forward axis this line has
    // just changed.
    Initializer->UpdateTurning(Initializer->_turnSpeedDegPerSec);
    Initializer->UpdateMoving(Initializer->Speed, 0.4f);
}

void TitanController::RunState::Exit() { OnStopAction.Raise(); }

void TitanController::HoverState::Enter() { OnSetupAction.Raise(); }

void TitanController::HoverState::Run() { OnUpdateAction.Raise(); }

void TitanController::HoverState::PhysicsRun() {
    TitanController& c = *Initializer;
    // The longer reach finds ground down to _hoverHeight + 3 below the pivot.
    c.HoverBoardProcessing(3);
    c.UpdateTurning(c._hoverTurnSpeed);
    // The low lerp makes the Titan drift: a step closes a tenth of the gap to the target velocity,
    // against four tenths on the ground.
    c.UpdateMoving(c._hoverSpeed, 0.1f);
    c.UpdateSkinRotation();
}

void TitanController::HoverState::Exit() {
    Initializer->TweenSkinRotation(eng::QuatIdentity());
    OnStopAction.Raise();
}

void TitanController::JumpState::Enter() {
    Initializer->_isGrounded = false;
    _exitDelay = _exitDelayTotal;
    // The button stays hidden through the jump and the hover; FallState::Exit shows it again.
    ExitButton::SetEnabled(false);
    OnSetupAction.Raise();
}

void TitanController::JumpState::Run() {
    TitanController& c = *Initializer;
    c.HoverBoardProcessing(3);
    c.UpdateTurning(c._hoverTurnSpeed);
    c.UpdateMoving(c._hoverSpeed, 0.1f);
    c.UpdateSkinRotation();
    OnUpdateAction.Raise();
}

void TitanController::JumpState::PhysicsRun() {
    TitanController& c = *Initializer;
    // With 0.05 to wait and 0.02 s steps, the delay goes to 0.03, 0.01 and -0.01, and the fourth
    // step switches. A total of 0 switches on the first step.
    if (_exitDelay <= 0) c.StateMachine.SetState<HoverState>();
    else _exitDelay -= eng::Time::DeltaTime();
    c.UpdateTurning(c._turnSpeedDegPerSec);
    c.UpdateMoving(c.Speed, 0.4f);
}

// The model's tilt is not levelled here, so it carries over into the hover.
void TitanController::JumpState::Exit() { OnStopAction.Raise(); }

void TitanController::FallState::Enter() {
    // A flag left over from the hover would make Run end the fall at once.
    Initializer->_isGrounded = false;
    OnSetupAction.Raise();
}

void TitanController::FallState::Run() {
    TitanController& c = *Initializer;
    c.DefaultHoverProcessing(1);
    OnUpdateAction.Raise();
    // Landing means that the cast found ground within _defaultHeight + 1 below the pivot, not that
    // the body touched it.
    if (c._isGrounded) c.StateMachine.SetState<RunState>();
}

void TitanController::FallState::PhysicsRun() {
    TitanController& c = *Initializer;
    c.UpdateTurning(c._hoverTurnSpeed);
    c.UpdateMoving(c._hoverSpeed, 0.1f);
}

void TitanController::FallState::Exit() {
    TitanController& c = *Initializer;
    c.TweenSkinRotation(eng::QuatIdentity());
    // Leaving in the air ends the fall too; the on-foot player must not be shown the exit button.
    if (c.IsRidden()) ExitButton::SetEnabled(true);
    // Runs on every exit, so a fall cut short by another Jump slams in the air.
    StaticExploder::ExplodeInPostiton(c._t->Position(), _explosionRadius, _explosionMask, kSlamImpulse,
                                      _explosionDamage);
    if (eng::FeedbackPlayer* fb = _explosionPlayer.Get()) fb->Play();
    OnStopAction.Raise();
}
