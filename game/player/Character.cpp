/*
 * Moves a hovering rigid body from touch input through a state machine. OnFrame turns the Move
 * input into a direction relative to the camera, and OnPhysicsStep runs the current state, which
 * calls the hover, turning and moving steps. Those steps share the ground flag, the coyote timer
 * and the velocity of whatever the Character stands on or climbs. Hovering comes before moving
 * within a step, because it refreshes the ground velocity that moving adds. Jump, Hit,
 * ToggleHoverBoard and JumpForced switch states from outside the step.
 */
#include "game/player/Character.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/player/ClimbTrigger.h"
#include "game/player/IHittable.h"
#include "game/player/SkinsMetaData.h"
#include "game/player/WeaponForOldController.h"

namespace {

constexpr float kTurnTime = 0.3f;

// Drops the height and rescales to length 1, so a tilted camera does not slow the Character: (3,
// 5, 4) becomes (0.6, 0, 0.8). A vector pointing straight up or down gives zero instead of a
// division by almost nothing.
eng::Vector3 Flat(eng::Vector3 v) {
    v.y = 0;
    const float len = eng::Magnitude(v);
    return len > 1e-5f ? v / len : eng::Vector3{0, 0, 0};
}

// Walks the object's own list: a hit allocates nothing.
IHittable* HittableOn(eng::GameObject& o) {
    for (const auto& c : o.Components())
        if (auto* h = dynamic_cast<IHittable*>(c.get())) return h;
    return nullptr;
}

}  // namespace

void Character::Describe(eng::Schema<Character>& s) {
    s.Field("_speed", &Character::_speed, "ground speed limit")
        .Field("_climbSpeed", &Character::_climbSpeed, "climbing speed")
        .Field("_jumpPower", &Character::_jumpPower, "jump push, metres per second")
        .Field("_turnSpeedDegPerSec", &Character::_turnSpeedDegPerSec, "ground turning speed")
        .Field("_hoverHeight", &Character::_hoverHeight, "on foot: rest height of the origin over the ground")
        .Field("_hoverSpring", &Character::_hoverSpring, "on foot: hover spring")
        .Field("_hoverDamper", &Character::_hoverDamper, "on foot: hover damper")
        .Field("_hoverBoardSpeed", &Character::_hoverBoardSpeed, "board speed limit")
        .Field("_hoverBoardTurnSpeed", &Character::_hoverBoardTurnSpeed, "board turning speed")
        .Field("_hoverBoardJumpPower", &Character::_hoverBoardJumpPower, "board jump")
        .Field("_hoverBoardHeight", &Character::_hoverBoardHeight, "board: rest height")
        .Field("_hoverBoardSpring", &Character::_hoverBoardSpring, "board: hover spring")
        .Field("_hoverBoardDamper", &Character::_hoverBoardDamper, "board: hover damper")
        .Field("SpeedModifier", &Character::SpeedModifier, "multiplies the board's speed limit (optional)")
        .Field("_rigidbody", &Character::_rigidbody, "the Character's body")
        .Field("_groundLayers", &Character::_groundLayers, "what the hover ray sees")
        .Field("CurrentWeapon", &Character::_currentWeapon, "replaces the skin's dig and hit clips (optional)")
        .Field("Damage", &Character::Damage, "damage of a dig")
        .Field("_hitOverlap", &Character::_hitOverlap, "centre of the hit sphere; its local scale x is the radius")
        .Field("_hitLayerMask", &Character::_hitLayerMask, "what a hit can find")
        .Field("_allocationLimit", &Character::_allocationLimit, "size of the hit buffer")
        .Field("_boardHolder", &Character::_boardHolder, "the board model, shown while riding")
        .Field("_coyoteTime", &Character::_coyoteTime, "seconds the ground is kept after the ray loses it")
        .Field("_turningMultiplier", &Character::_turningMultiplier, "turn speed factor by the angle still to turn")
        .Op("ToggleHoverBoard", &Character::ToggleHoverBoard)
        .Op("JumpForced", &Character::JumpForced)
        .Op("LockMovement", &Character::LockMovement)
        .Op("UnlockMovement", &Character::UnlockMovement);
}

// ---- lifecycle ----

void Character::OnCreate() {
    Controls::OnCreate();
    if (!Instance) Instance = this;
    else eng::Destroy(&gameObject());
    _t = &transform();
    if (eng::Camera* cam = eng::Camera::main()) _cameraTransform = &cam->transform();
    if (!_rigidbody) _rigidbody = GetComponent<eng::Rigidbody>();
    // Allocated once and reused by each Hit. At least one slot is made even for a limit of zero or
    // less.
    _collidersAllocated.assign(static_cast<size_t>(std::max(_allocationLimit, 1)), nullptr);

    _idle = std::make_shared<IdleState>();
    _run = std::make_shared<RunState>();
    _hover = std::make_shared<HoverBoardState>();
    _jump = std::make_shared<JumpState>();
    _action = std::make_shared<ActionState>();
    _climb = std::make_shared<ClimbState>();
    // The states use this pointer without checking it, so it must be set before the first
    // SetState.
    _idle->Initializer = _run->Initializer = _hover->Initializer = _jump->Initializer = this;
    _action->Initializer = _climb->Initializer = this;
    StateMachine.AddStates({_idle, _run, _hover, _jump, _action, _climb});
    // Raised once the states exist but before one is entered, so a listener can hook their events
    // in time for the first Enter.
    OnStatesInstalled.Raise();
    // Idle and Run follow the input through these conditions. The other states are entered and
    // left by explicit SetState calls.
    StateMachine.AddTransition<IdleState, RunState>([this] { return eng::Magnitude(_movementDirection) != 0; });
    StateMachine.AddTransition<RunState, IdleState>([this] { return eng::Magnitude(_movementDirection) == 0; });
    // Applied before Idle is entered, so a skin that hooks the state events here does not miss
    // Idle's setup event.
    SkinsMetaData::ApplySelectedSkin();
    StateMachine.SetState<IdleState>();
}

void Character::OnEnable() {
    Controls::OnEnable();
    ::GameControls* controls = Controls::GameControls();
    // The flag keeps a repeated enable from subscribing twice, and tells OnDisable whether there
    // is anything to remove.
    if (!controls || _bound) return;
    controls->Player().Jump()->performed.Add(this, &Character::Jump);
    controls->Player().Hit()->performed.Add(this, &Character::Hit);
    _bound = true;
}

void Character::OnFrame() {
    // While locked, the last input is kept and not zeroed, so a Character locked in mid-run keeps
    // running. The direction below still follows the camera.
    if (!_isMovementLocked) {
        ::GameControls* controls = Controls::GameControls();
        _input = controls ? controls->Player().Move()->ReadValue<eng::Vector2>() : eng::Vector2{0, 0};
    }
    eng::Transform* cam = _cameraTransform.Get();
    // Without a camera the world's axes are used, so pushing the stick up moves along +z.
    const eng::Vector3 f = cam ? Flat(cam->Forward()) : eng::Vector3{0, 0, 1};
    const eng::Vector3 r = cam ? Flat(cam->Right()) : eng::Vector3{1, 0, 0};
    // The length is kept as it comes: a half-pushed stick gives a direction of length 0.5, which
    // UpdateMoving turns into a lower speed.
    _movementDirection = f * _input.y + r * _input.x;
}

void Character::OnPhysicsStep() { StateMachine.PhysicsRun(); }

void Character::OnDisable() {
    ::GameControls* controls = Controls::GameControls();
    if (!controls || !_bound) return;
    controls->Player().Jump()->performed.Remove(this, &Character::Jump);
    controls->Player().Hit()->performed.Remove(this, &Character::Hit);
    _bound = false;
}

void Character::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void Character::StateRun() { StateMachine.Run(); }

// ---- actions ----

void Character::Jump(const eng::input::CallbackContext&) {
    eng::Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    if (!_isGrounded) {
        // Off the ground a jump is accepted only from a wall.
        if (!StateMachine.IsInState<ClimbState>()) return;
        // A wall jump: up and away from the wall, turned around.
        body->SetVelocity(body->Velocity() + eng::Vec3Up * _jumpPower - _t->Forward() * _jumpPower);
        const eng::Vector3 euler = _t->EulerAnglesWorld();
        TurnTo(eng::Vector3{euler.x, euler.y + 180, euler.z});
        // JumpState adds its own upward push on entry. With a jump power of 6 the wall jump gains
        // 12 upward in all and 6 away from the wall.
        StateMachine.SetState<JumpState>();
        return;
    }
    // A board jump stays in the board state. With a power of 5 it adds 5 upward and 15 forward.
    // Clearing the ground flag and the timer refuses another jump until the hover ray finds ground
    // again.
    if (StateMachine.IsInState<HoverBoardState>()) {
        _isGrounded = false;
        _coyoteTimer = 0;
        body->SetVelocity(body->Velocity() + eng::Vec3Up * _hoverBoardJumpPower + _t->Forward() * _hoverBoardJumpPower * 3.0f);
        return;
    }
    StateMachine.SetState<JumpState>();
}

void Character::Hit(const eng::input::CallbackContext&) {
    const bool idle = StateMachine.IsInState<IdleState>();
    // Hits are ignored while jumping, climbing, riding or during another action.
    if (!idle && !StateMachine.IsInState<RunState>()) return;
    eng::Transform* sphere = _hitOverlap.Get();
    int found = 0;
    if (sphere)
        found = eng::Physics::OverlapSphere(sphere->Position(), sphere->LocalScale().x, _collidersAllocated.data(),
                                            static_cast<int>(_collidersAllocated.size()), _hitLayerMask);
    IHittable* target = nullptr;
    eng::Transform* targetT = nullptr;
    // The search ends at the first collider whose own object is hittable, in the order the query
    // returned them, which need not be the nearest.
    for (int i = 0; i < found && !target; ++i) {
        eng::Collider* c = _collidersAllocated[static_cast<size_t>(i)];
        if (!c) continue;
        if ((target = HittableOn(c->gameObject()))) targetT = &c->transform();
    }
    bool stopping = false;
    if (target) {
        OnDig.Raise();
        target->TakeDamage(Damage);
        TurnTo(targetT);
        stopping = true;
    } else if (idle) {
        OnHitIdle.Raise();
    } else {
        OnHit.Raise();
    }
    StateMachine.SetState<ActionState>();
    // The same ActionState object serves every hit, so the flag is written for a miss as well.
    // Otherwise a miss following a dig would still brake and end like a dig.
    _action->IsStoppingAction = stopping;
}

void Character::ToggleHoverBoard() {
    // Getting off the board goes to Run, whose own condition leads on to Idle when there is no
    // input.
    if (_isHoverBoardActive) StateMachine.SetState<RunState>();
    else StateMachine.SetState<HoverBoardState>();
    _isHoverBoardActive = !_isHoverBoardActive;
    if (eng::GameObject* board = _boardHolder.Get()) board->SetActive(_isHoverBoardActive);
}

void Character::JumpForced(float force) {
    // There is no ground check, and JumpState adds its push on top: a force of 4 with a jump power
    // of 6 gives 10 upward.
    if (eng::Rigidbody* body = _rigidbody.Get()) body->SetVelocity(body->Velocity() + eng::Vec3Up * force);
    StateMachine.SetState<JumpState>();
}

// Null clears both references, after which ClimbProcessing leaves the velocity alone. The rigid
// body is searched for in the trigger's parents so that a moving wall can carry the climber.
void Character::SetClimbTarget(ClimbTrigger* target) {
    _climbTargetT = target ? &target->transform() : nullptr;
    _climbTargetRB = target ? target->GetComponentInParent<eng::Rigidbody>() : nullptr;
}

// ---- steps ----

void Character::HoverProcessing(float h, float k, float c, float o) {
    eng::Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    eng::RaycastHit hit;
    // The ray reaches beyond the rest height by the over-length: a height of 1 and an extra 0.1
    // find ground down to 1.1. That margin keeps contact when the body rises slightly.
    if (!eng::Physics::Raycast(_t->Position(), -eng::Vec3Up, hit, h + o, _groundLayers, eng::QueryTriggerInteraction::Ignore)) {
        // A missed ray applies no hover force, but the ground flag lasts until the timer runs out,
        // so a jump just past an edge still counts.
        if (_coyoteTimer > 0) _coyoteTimer -= eng::Time::DeltaTime();
        else _isGrounded = false;
        return;
    }
    _isGrounded = true;
    _coyoteTimer = _coyoteTime;
    // Not reached when the ray misses, so a Character leaving a moving platform keeps the
    // platform's last velocity as its reference.
    _otherVelocity = hit.rigidbody ? hit.rigidbody->Velocity() : eng::Vector3{0, 0, 0};
    const eng::Vector3 down = -eng::Vec3Up;
    const float vd = eng::Dot(body->Velocity(), down);
    const float od = eng::Dot(_otherVelocity, down);
    // A spring towards the rest height with a damper on the speed relative to the ground. With h =
    // 1 and k = 50, a distance of 0.9 gives 5 upward and 1.05 gives 2.5 downward. Falling at 2
    // onto still ground adds 2c upward.
    body->AddForce(down * ((hit.distance - h) * k - (vd - od) * c));
}

void Character::UpdateMoving(float L, float lerp) {
    eng::Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    lerp = eng::Clamp01(lerp);
    const eng::Vector3 v = body->Velocity();
    const float m = eng::Magnitude(_movementDirection);
    const eng::Vector3 fw = _t->Forward();
    // Aims at the average of the current horizontal speed and the limit, scaled by the input, so
    // speed climbs towards the limit in shrinking steps. From rest with full input, a limit of 6
    // and a lerp of 0.4, the push is 3 and the speed becomes 1.2, then 2.16. Half input settles at
    // 2, since (2 + 6) * 0.5 * 0.5 = 2.
    const float push = (std::sqrt(v.x * v.x + v.z * v.z) + L) * m * 0.5f;
    // Movement goes along the facing, not the input direction, so UpdateTurning does the steering.
    // Vertical speed is left to the hover, jumps and gravity.
    body->SetVelocity({v.x + lerp * (_otherVelocity.x + push * fw.x - v.x), v.y,
                       v.z + lerp * (_otherVelocity.z + push * fw.z - v.z)});
}

void Character::UpdateMoving(eng::Vector3 target) {
    eng::Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    const eng::Vector3 v = body->Velocity();
    // Each call halves the remaining horizontal difference: braking from 4 gives 2, then 1.
    body->SetVelocity({v.x + (target.x - v.x) * 0.5f, v.y, v.z + (target.z - v.z) * 0.5f});
}

void Character::UpdateTurning(float turnSpeed) {
    const eng::Vector3 dir = _movementDirection;
    // Without input the heading is kept; atan2 of two zeros would otherwise turn the Character
    // towards +z.
    if (eng::SqrMagnitude(dir) < 1e-10f) return;
    // With x given first, a yaw of 0 faces +z and 90 faces +x.
    const float target = std::atan2(dir.x, dir.z) * eng::math::Rad2Deg;
    const eng::Vector3 euler = _t->EulerAnglesWorld();
    const float g = _turningMultiplier.keys().empty() ? 1.0f : _turningMultiplier.Evaluate(std::fabs(target - euler.y));
    // At 540 degrees per second and a step of 0.02 s, the turn is at most 10.8 degrees when the
    // curve gives 1.
    const float yaw = eng::MoveTowardsAngle(euler.y, target, g * turnSpeed * eng::Time::DeltaTime());
    _t->SetEulerAngles({euler.x, yaw, euler.z});
}

float Character::ClimbProcessing() {
    eng::Rigidbody* body = _rigidbody.Get();
    eng::Transform* wall = _climbTargetT.Get();
    eng::Rigidbody* wallBody = _climbTargetRB.Get();
    _otherVelocity = wallBody ? wallBody->Velocity() : eng::Vector3{0, 0, 0};
    if (!body || !wall) return 0;
    const eng::Vector3 F = wall->Forward(), U = wall->Up();
    const eng::Vector3 delta = _t->Position() - wall->Position();
    // Holds the body half a metre from the wall along its forward axis. At an offset of -0.7 the
    // result is 5 * 0.2 = 1, a pull of 1 m/s towards the wall; at -0.5 it is zero.
    const float a = 5.0f * (-0.5f - eng::Dot(F, delta));
    // Climbing uses the raw stick, not the camera-relative direction, so up on the stick is up the
    // wall from any view.
    const eng::Vector3 w = F * a + U * (_input.y * _climbSpeed);
    const eng::Vector3 v = body->Velocity();
    // Closes half the gap to the wanted velocity each step, with the wall's own motion included.
    body->SetVelocity(v + (w + _otherVelocity - v) * 0.5f);
    return w.y;
}

void Character::TurnTo(eng::Vector3 targetRotation) { eng::Tweens::Rotate(_t.Get(), targetRotation, kTurnTime); }

void Character::TurnTo(eng::Transform* target) {
    if (!target) return;
    const eng::Vector3 d = target->Position() - _t->Position();
    const eng::Vector3 euler = _t->EulerAnglesWorld();
    // Only the yaw changes, so a target above or below does not tilt the Character.
    TurnTo(eng::Vector3{euler.x, std::atan2(d.x, d.z) * eng::math::Rad2Deg, euler.z});
}

float Character::GetScaledSpeed() const {
    eng::Rigidbody* body = _rigidbody.Get();
    if (!body || _speed == 0) return 0;
    const eng::Vector3 v = body->Velocity();
    // Adds the two world axes instead of taking the length. With a limit of 6, moving at 6 along
    // one axis gives 1, and at the same speed on a diagonal about 1.41.
    return (std::fabs(v.x) + std::fabs(v.z)) / _speed;
}

// ---- states ----

void Character::IdleState::Enter() {
    Initializer->UpdateTurning(Initializer->_turnSpeedDegPerSec);
    Initializer->UpdateMoving(Initializer->_speed, 0.4f);
    OnSetupAction.Raise();
}

void Character::IdleState::Run() {
    Initializer->UpdateTurning(Initializer->_turnSpeedDegPerSec);
    OnUpdateAction.Raise();
}

void Character::IdleState::PhysicsRun() {
    Initializer->DefaultHoverProcessing(0.1f);
    // With no input this brakes towards the ground's velocity, so a Character standing on a moving
    // platform is carried along.
    Initializer->UpdateMoving(Initializer->_speed, 0.4f);
}

void Character::RunState::PhysicsRun() {
    Initializer->DefaultHoverProcessing(0.1f);
    Initializer->UpdateTurning(Initializer->_turnSpeedDegPerSec);
    Initializer->UpdateMoving(Initializer->_speed, 0.4f);
}

void Character::HoverBoardState::PhysicsRun() {
    Character& c = *Initializer;
    // With no over-length the ray ends at the rest height, so the spring can push the board up but
    // not pull it down.
    c.HoverBoardProcessing(0);
    c.UpdateTurning(c._hoverBoardTurnSpeed);
    // The blend of 0.1, against 0.4 on foot, makes the board gather and lose speed more slowly.
    c.UpdateMoving(c._hoverBoardSpeed * c.SpeedModifierValue(), 0.1f);
}

void Character::JumpState::Enter() {
    Character& c = *Initializer;
    c._isGrounded = false;
    // For the first 20 physics steps no hover runs. Otherwise the ray would still reach the ground
    // at take-off, set the ground flag again and damp the jump.
    _groundedDelay = 20;
    _exitDelay = 5;
    if (eng::Rigidbody* body = c._rigidbody.Get()) body->SetVelocity(body->Velocity() + eng::Vec3Up * c._jumpPower);
    OnSetupAction.Raise();
}

void Character::JumpState::PhysicsRun() {
    Character& c = *Initializer;
    if (_groundedDelay > 0) --_groundedDelay;
    else c.DefaultHoverProcessing(0.3f);
    if (!c._isGrounded) {
        c.UpdateTurning(c._turnSpeedDegPerSec);
        c.UpdateMoving(c._speed, 0.4f);
    } else if (--_exitDelay <= 0) {
        // Reached on the fifth step that finds the Character grounded. Until then it only hovers,
        // with no steering or pushing.
        c.StateMachine.SetState<RunState>();
    }
}

void Character::ActionState::PhysicsRun() {
    Initializer->DefaultHoverProcessing(0.1f);
    // A dig brings the Character to a stop; a miss leaves its velocity to the hover alone.
    if (IsStoppingAction) Initializer->UpdateMoving(eng::Vector3{0, 0, 0});
}

void Character::ActionState::AnimationExit() {
    // After a miss the flag is false and this call changes nothing.
    if (IsStoppingAction) Initializer->StateMachine.SetState<IdleState>();
}

// On a wall the Character is off the ground (no hover runs while climbing), so a jump from the
// wall is the wall jump whether the climb began from the ground or from the air.
void Character::ClimbState::Enter() {
    Character& c = *Initializer;
    c._isGrounded = false;
    c._coyoteTimer = 0;
    // Gravity would drag against the climbing velocity. Exit must switch it back on, or the
    // Character would float after leaving the wall.
    if (eng::Rigidbody* body = c._rigidbody.Get()) body->SetUseGravity(false);
    // Facing the way the wall's forward axis points is what makes the wall jump's backward push
    // lead away from it.
    if (eng::Transform* wall = c._climbTargetT.Get()) c.TurnTo(wall->EulerAnglesWorld());
    OnSetupAction.Raise();
}

void Character::ClimbState::PhysicsRun() {
    Character& c = *Initializer;
    const float wy = c.ClimbProcessing();
    // On an upright wall, half stick with a climb speed of 2 gives 1 / 2 = 0.5, and climbing down
    // gives a negative share. A climb speed of zero yields 0 instead of a division by zero.
    ClimbSpeedHolder = c._climbSpeed != 0 ? wy / c._climbSpeed : 0.0f;
    eng::Log::Info("ClimbSpeedHolder = " + std::to_string(ClimbSpeedHolder));
}

void Character::ClimbState::Exit() {
    if (eng::Rigidbody* body = Initializer->_rigidbody.Get()) body->SetUseGravity(true);
}
