/*
 * Runs a capsule character through one fixed sequence per physics step, then passes the result to
 * the animation and the camera per frame. Root-motion samples gather between steps; the step makes
 * velocity of them, turns the body, probes the ground and only then decides on a jump, so
 * MoveFixed and Rotate work with the ground state left by the step before. jumpEndTime ties
 * jumping to the rest: it holds the ground check off after take-off and dates the wall-run window.
 */
#include "game/player/CharacterThirdPerson.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/input/GameControls.h"
#include "game/core/camera/CameraController.h"
#include "game/player/UserControlThirdPerson.h"

using eng::Vector3;
using eng::Quaternion;

namespace {
const UserControlThirdPerson::State kNoInput{};
// The limit is on the squared length, so vectors shorter than 0.00001 count as zero.
bool IsZero(const Vector3& v) { return eng::SqrMagnitude(v) < 1e-10f; }
// The part of v along the gravity direction (zero when there is no gravity).
Vector3 Along(const Vector3& v, const Vector3& g) { return IsZero(g) ? eng::Vec3Zero : eng::Project(v, g); }
// What is left of v once its part along gravity is gone: (1, 2, 3) under a downward gravity gives
// (1, 0, 3). With zero gravity it is v unchanged.
Vector3 Across(const Vector3& v, const Vector3& g) { return v - Along(v, g); }
}  // namespace

void CharacterThirdPerson::Describe(eng::Schema<CharacterThirdPerson>& s) {
    s.Field("userControl", &CharacterThirdPerson::userControl, "the input component read each step")
        .Field("_lookPoint", &CharacterThirdPerson::_lookPoint, "point the body faces while strafing")
        .Field("cam", &CharacterThirdPerson::cam, "optional orbit camera driven after each frame")
        .Field("_isFP", &CharacterThirdPerson::_isFP, "first-person mode")
        .Field("_isAiming", &CharacterThirdPerson::_isAiming, "aiming mode")
        .Field("_isHovering", &CharacterThirdPerson::_isHovering, "hover flight while airborne")
        .Field("_isWalkReplaced", &CharacterThirdPerson::_isWalkReplaced, "ground movement replaced by air movement")
        .Field("smoothPhysics", &CharacterThirdPerson::smoothPhysics, "body interpolation on")
        .Field("smoothAccelerationTime", &CharacterThirdPerson::smoothAccelerationTime, "smoothing time of the move direction, s")
        .Field("linearAccelerationSpeed", &CharacterThirdPerson::linearAccelerationSpeed, "linear approach rate of the move direction, /s")
        .Field("platformFriction", &CharacterThirdPerson::platformFriction, "rate at which the carried platform velocity follows")
        .Field("maxVerticalVelocityOnGround", &CharacterThirdPerson::maxVerticalVelocityOnGround, "cap on upward speed while grounded")
        .Field("velocityToGroundTangentWeight", &CharacterThirdPerson::velocityToGroundTangentWeight, "0..1 turn of ground velocity to the normal")
        .Field("AnimationGrounded", &CharacterThirdPerson::AnimationGrounded, "the animation stands on the ground")
        .Field("turnSpeed", &CharacterThirdPerson::turnSpeed, "turning rate factor")
        .Field("stationaryTurnSpeedMlp", &CharacterThirdPerson::stationaryTurnSpeedMlp, "turning factor with no move input")
        .Field("smoothJump", &CharacterThirdPerson::smoothJump, "jump velocity applied over three physics steps")
        .Field("airSpeed", &CharacterThirdPerson::airSpeed, "air steering and jump horizontal speed")
        .Field("airControl", &CharacterThirdPerson::airControl, "rate of air steering")
        .Field("jumpPower", &CharacterThirdPerson::jumpPower, "jump speed along the body's up")
        .Field("jumpRepeatDelayTime", &CharacterThirdPerson::jumpRepeatDelayTime, "seconds after the last airborne moment before a new jump")
        .Field("doubleJumpEnabled", &CharacterThirdPerson::doubleJumpEnabled, "one extra jump in the air")
        .Field("doubleJumpPowerMlp", &CharacterThirdPerson::doubleJumpPowerMlp, "factor on jumpPower for the double jump")
        .Field("wallRunLayers", &CharacterThirdPerson::wallRunLayers, "layer mask of walls the body may lean onto")
        .Field("wallRunMaxLength", &CharacterThirdPerson::wallRunMaxLength, "seconds after a jump when wall running is possible")
        .Field("wallRunMinMoveMag", &CharacterThirdPerson::wallRunMinMoveMag, "minimum input length for wall running")
        .Field("wallRunMinVelocityY", &CharacterThirdPerson::wallRunMinVelocityY, "minimum upward speed for wall running")
        .Field("wallRunRotationSpeed", &CharacterThirdPerson::wallRunRotationSpeed, "rate at which the wall normal is followed")
        .Field("wallRunMaxRotationAngle", &CharacterThirdPerson::wallRunMaxRotationAngle, "maximum tilt toward a wall, degrees")
        .Field("wallRunWeightSpeed", &CharacterThirdPerson::wallRunWeightSpeed, "rate of the wall-run blend, /s")
        .Field("_hoverSpring", &CharacterThirdPerson::_hoverSpring, "hover spring stiffness, acceleration per metre")
        .Field("_hoverDamper", &CharacterThirdPerson::_hoverDamper, "hover damping, acceleration per m/s")
        .Field("_jetForce", &CharacterThirdPerson::_jetForce, "jet acceleration, m/s2")
        .Field("_energyCapacity", &CharacterThirdPerson::_energyCapacity, "jump-energy pool, seconds of jet")
        .Op("SetFullRootMotion", &CharacterThirdPerson::SetFullRootMotion)
        .Op("SetAiming", &CharacterThirdPerson::SetAiming);
}

// The three mode setters raise OnMoveModeChanged on every call, even when the value stays the
// same, so listeners must bear repeats.
void CharacterThirdPerson::SetIsFP(bool on) {
    _isFP = on;
    OnMoveModeChanged.Raise();
}
void CharacterThirdPerson::SetIsAiming(bool on) {
    _isAiming = on;
    OnMoveModeChanged.Raise();
}
void CharacterThirdPerson::SetIsWalkReplaced(bool on) {
    _isWalkReplaced = on;
    OnMoveModeChanged.Raise();
}

// Without an input component this points at kNoInput, so callers can dereference the result
// unchecked and the body just gets no commands.
const UserControlThirdPerson::State* CharacterThirdPerson::Input() const {
    UserControlThirdPerson* u = userControl.Get();
    return u ? &u->state : &kNoInput;
}

// Each sample counts as one fixed step of time, whatever the real interval. Two samples of 0.1 m
// at a 0.02 s step give 0.2 / 0.04 = 5 m/s in MoveFixed.
void CharacterThirdPerson::Move(Vector3 deltaPosition, Quaternion) {
    accumulatedTime += eng::Time::FixedDeltaTime();
    accumulatedDeltaPosition += deltaPosition;
}

void CharacterThirdPerson::OnCreate() {
    if (eng::Camera* c = eng::Camera::main()) _mainCamera = c;
}

void CharacterThirdPerson::OnStart() {
    CharacterBase::OnStart();
    animator = GetComponent<eng::Animator>();
    if (eng::Animator* a = animator.Get()) a->OnRootMotion.Add(this, &CharacterThirdPerson::OnAnimatorMove);
    wallNormal = eng::Normalized(-gravity);
    // Starting grounded gives the first ground check its wider limit.
    _onGround = true;
    animState.onGround = true;
    // The orbit camera is disabled as a component because OnLateFrame calls its input and
    // transform updates itself, after the body has moved.
    if (CameraController* c = cam.Get()) c->SetEnabled(false);
}

// A gravity target sets only the direction of the pull; the strength stays that of world gravity
// at any distance.
Vector3 CharacterThirdPerson::GetGravity() const {
    if (eng::Transform* target = gravityTarget.Get())
        return eng::Normalized(target->Position() - transform().Position()) * eng::Magnitude(eng::Physics::Gravity());
    return eng::Physics::Gravity();
}

void CharacterThirdPerson::OnPhysicsStep() {
    eng::Rigidbody* r = R.Get();
    if (!r) return;
    // Zero gravity under full root motion makes Along return zero and Across the whole vector, so
    // velocityY reads 0 and the animation owns all three axes.
    gravity = fullRootMotion ? eng::Vec3Zero : GetGravity();
    verticalVelocity = Along(r->Velocity(), gravity);
    velocityY = eng::Magnitude(verticalVelocity);
    // velocityY is signed against gravity: rising at 3 m/s gives 3, falling at 3 m/s gives -3,
    // whichever way gravity points.
    if (eng::Dot(verticalVelocity, gravity) > 0) velocityY = -velocityY;

    r->SetInterpolation(smoothPhysics ? eng::RigidbodyInterpolation::Interpolate : eng::RigidbodyInterpolation::None);

    MoveFixed(accumulatedDeltaPosition);
    // The samples were spent by MoveFixed; keeping them would apply the same root motion again in
    // the next step.
    accumulatedTime = 0;
    accumulatedDeltaPosition = eng::Vec3Zero;

    Rotate();
    GroundCheck();

    const UserControlThirdPerson::State& in = *Input();
    const bool noMove = IsZero(in.move);
    const bool pressedDown = groundDistance < airborneThreshold * 0.5f;
    if (eng::CapsuleCollider* c = capsule.Get()) {
        const auto& want = noMove && pressedDown ? highFrictionMaterial : zeroFrictionMaterial;
        if (c->Material() != want) c->SetMaterial(want);
    }

    const bool stopSlide = !fullRootMotion && _onGround && noMove && eng::Magnitude(r->Velocity()) < 0.5f && pressedDown;
    if (gravityTarget) {
        r->SetUseGravity(false);
        if (!stopSlide) r->AddForce(gravity);
    }
    if (stopSlide) {
        r->SetUseGravity(false);
        r->SetVelocity(eng::Vec3Zero);
    } else if (!gravityTarget) {
        r->SetUseGravity(true);
    }

    if (_onGround) {
        animState.jump = Jump();
        jumpReleased = false;
        doubleJumped = false;
    } else {
        // The button has to be seen up in the air before a double jump counts, otherwise holding
        // it through the first jump would fire the second at once.
        if (!in.jump) jumpReleased = true;
        if (in.jump && jumpReleased && !doubleJumped && doubleJumpEnabled) {
            if (UserControlThirdPerson* u = userControl.Get()) u->JumpProcessed();
            jumpEndTime = eng::Time::TimeF() + 0.1f;
            animState.doubleJump = true;
            // Replacing the velocity first drops any fall speed, so the double jump rises equally
            // fast whether the body was climbing or falling.
            r->SetVelocity(in.move * airSpeed);
            r->SetVelocity(r->Velocity() + transform().Up() * jumpPower * doubleJumpPowerMlp);
            doubleJumped = true;
        }
    }
    fixedFrame = true;
}

void CharacterThirdPerson::MoveFixed(Vector3 deltaPosition) {
    eng::Rigidbody* r = R.Get();
    const float dt = eng::Time::FixedDeltaTime();
    // This goes first because it may remove the fall speed from the body, which is read back below
    // for the vertical part.
    WallRun();
    Vector3 velocity = accumulatedTime > 0 ? deltaPosition / accumulatedTime : eng::Vec3Zero;
    if (r->IsKinematic()) return;
    if (fullRootMotion) {
        r->SetVelocity(velocity);
        return;
    }
    // Only the platform's motion across gravity is added; the body follows its rise and fall
    // through the hover spring.
    velocity += Across(platformVelocity, gravity);
    if (_onGround && !_isWalkReplaced) {
        if (velocityToGroundTangentWeight > 0) {
            const Quaternion toNormal = eng::FromToRotation(transform().Up(), normal);
            velocity = eng::Slerp(eng::QuatIdentity(), toNormal, velocityToGroundTangentWeight) * velocity;
        }
    } else {
        const Vector3 airMove = Across(Input()->move * airSpeed, gravity);
        // In the air the root motion and platform speed worked out above are dropped, and the
        // present velocity drifts toward the steering target. At airControl 2 and a 0.02 s step it
        // closes 4% of the gap each step.
        velocity = eng::Lerp(r->Velocity(), airMove, eng::Clamp01(dt * airControl));
    }
    // The vertical part comes from the body, not the animation, so that gravity, hover, jet and
    // jump speeds survive this rewrite of the velocity.
    Vector3 vertical = Along(r->Velocity(), gravity);
    Vector3 horizontal = Across(velocity, gravity);
    if (_onGround && !_isWalkReplaced) {
        // Climbing slows the walk; the ground never launches the body faster than the cap.
        const float length = eng::Magnitude(horizontal);
        // Half the upward speed comes off the walk: walking at 5 m/s while rising at 2 m/s leaves
        // 4 m/s. The inner max keeps a descent from adding speed, the outer one keeps the walk
        // from reversing.
        const float reduced = std::max(length - std::max(vertical.y * 0.5f, 0.0f), 0.0f);
        horizontal = length > 0 ? horizontal * (reduced / length) : horizontal;
        if (eng::Dot(vertical, gravity) < 0) vertical = eng::ClampMagnitude(vertical, maxVerticalVelocityOnGround);
    }
    r->SetVelocity(horizontal + vertical);
    forwardMlp = 1;
}

bool CharacterThirdPerson::CanWallRun() const {
    if (fullRootMotion) return false;
    const float now = eng::Time::TimeF();
    // Both kinds of jump set jumpEndTime to 0.1 s after take-off, so subtracting 0.1 gives the
    // take-off time. A jump at 10.0 s with wallRunMaxLength 1 allows wall running from 10.0 to
    // 11.0 s.
    if (now < jumpEndTime - 0.1f || now > jumpEndTime - 0.1f + wallRunMaxLength) return false;
    if (velocityY < wallRunMinVelocityY) return false;
    return eng::Magnitude(Input()->move) >= wallRunMinMoveMag;
}

void CharacterThirdPerson::WallRun() {
    eng::Rigidbody* r = R.Get();
    const float dt = eng::Time::FixedDeltaTime();
    const float now = eng::Time::TimeF();
    bool can = CanWallRun();
    // The end time is renewed while the blend fades out, and the next line then blocks a new run
    // for half a second. A run that starts to fade therefore fades out fully before another can
    // begin.
    if (wallRunWeight > 0 && !can) wallRunEndTime = now;
    if (now < wallRunEndTime + 0.5f) can = false;
    wallRunWeight = eng::MoveTowards(wallRunWeight, can ? 1.0f : 0.0f, dt * wallRunWeightSpeed);
    const Vector3 up = eng::Normalized(-gravity);
    // On the step where the blend reaches zero the body is set upright, keeping its heading, and
    // wallNormal goes back to up so the next lean starts from there.
    if (wallRunWeight <= 0 && lastWallRunWeight > 0) {
        const Vector3 f = Across(transform().Forward(), gravity);
        if (!IsZero(f) && !IsZero(up)) transform().SetRotation(eng::LookRotation(f, up));
        wallNormal = up;
    }
    lastWallRunWeight = wallRunWeight;
    if (wallRunWeight <= 0) return;

    if (_onGround && velocityY < 0) r->SetVelocity(r->Velocity() - verticalVelocity);
    const Vector3 f = Across(transform().Forward(), gravity);
    Vector3 origin = transform().Position();
    if (!_onGround)
        if (eng::CapsuleCollider* c = capsule.Get()) origin = transform().TransformPoint(c->Center());
    eng::RaycastHit wall;
    Vector3 wallHitNormal = up;
    // With no wall within 3 m ahead the target normal stays up, so the lean eases back rather than
    // holding the last wall.
    if (eng::Physics::Raycast(origin, f, wall, 3, wallRunLayers)) wallHitNormal = wall.normal;
    wallNormal = eng::Lerp(wallNormal, wallHitNormal, eng::Clamp01(dt * wallRunRotationSpeed));
    const float angle = eng::Angle(up, wallNormal);
    // Slerp takes the fraction of the angle that lands on the limit: for a wall at 90 degrees and
    // a limit of 70 it is 70 / 90, which tilts exactly 70 degrees.
    if (angle > wallRunMaxRotationAngle && angle > 0)
        wallNormal = eng::Normalized(eng::Slerp(up, eng::Normalized(wallNormal), wallRunMaxRotationAngle / angle));
    const Vector3 fOnWall = eng::Normalized(eng::ProjectOnPlane(f, wallNormal));
    if (IsZero(f) || IsZero(fOnWall) || IsZero(up)) return;
    transform().SetRotation(
        eng::Slerp(eng::LookRotation(f, up), eng::LookRotation(fOnWall, wallNormal), wallRunWeight));
}

void CharacterThirdPerson::GroundCheck() {
    eng::Rigidbody* r = R.Get();
    const float dt = eng::Time::FixedDeltaTime();
    const float now = eng::Time::TimeF();
    // The platform target starts at zero each step, so after leaving a platform the carried
    // velocity fades through the lerp at the end instead of stopping dead.
    Vector3 platformTarget = eng::Vec3Zero;
    platformAngularVelocity = eng::Vec3Zero;

    const Vector3 up = transform().Up();
    // The probe starts where the body will be one step from now, raised by the threshold and the
    // hover height. Any groundDistance therefore includes that raise and is not the gap under the
    // feet.
    const Vector3 origin = transform().Position() + r->Velocity() * dt + up * (airborneThreshold + _hoverHeight);
    hit = GetSpherecastHit(origin);
    // The normal is the body's own up, not that of the surface hit, so hover and jet push along
    // the body's axis even on a slope.
    normal = up;
    groundDistance = std::abs(eng::Dot(origin - hit.point, up));
    // Nothing under the probe is no ground: report the probe's full reach.
    if (!hit.collider) groundDistance = 2.0f * (airborneThreshold + _hoverHeight) + spherecastRadius;

    // Just after a jump, or while rising at half the jump speed or more, the whole block is
    // skipped and _onGround keeps its value. Without this the probe would still find the floor at
    // take-off and ground the body again.
    if (now > jumpEndTime && velocityY < jumpPower * 0.5f) {
        const bool wasGrounded = _onGround;
        _onGround = false;
        // The limit is wider for a body already grounded, which stops flicker at the edge. With a
        // threshold of 0.2 and a hover height of 0.1, a grounded body stays so below 0.5, while an
        // airborne one lands only below 0.3.
        const float limit = airborneThreshold * (wasGrounded ? 1.5f : 0.5f) + _hoverHeight * 2.0f;
        if (hit.collider && groundDistance < limit) {
            _onGround = true;
            if (eng::Rigidbody* platform = hit.rigidbody) {
                platformTarget = platform->GetPointVelocity(hit.point);
                platformAngularVelocity = eng::Project(platform->AngularVelocity(), up);
            }
            // Positive values pull down, negative ones push up. In the same example a grounded
            // body has its spring at zero at 0.5 - 0.1 = 0.4; as the probe starts 0.3 above the
            // body, that is a ride height of 0.1, the hover height. The damper opposes motion
            // along the axis, so sinking adds upward push.
            const float a = _hoverSpring * (groundDistance - limit + airborneThreshold * 0.5f) -
                            _hoverDamper * eng::Dot(r->Velocity(), -normal);
            r->AddForce(-normal * a, eng::ForceMode::Acceleration);
            if (EnergyCurrent < _energyCapacity) {
                // The pool refills at twice the rate the jet spends it: 5 seconds of jet take 2.5
                // seconds on the ground.
                EnergyCurrent += 2.0f * dt;
                JumpEnergyUpdate.Raise(EnergyCurrent / _energyCapacity);
            }
        } else if (_isHovering) {
            if (UserControlThirdPerson::IsJumpHolding() && EnergyCurrent > 0) {
                r->AddForce(normal * _jetForce, eng::ForceMode::Acceleration);
                EnergyCurrent -= dt;
                JumpEnergyUpdate.Raise(EnergyCurrent / _energyCapacity);
            } else {
                // Hover mode with no jet still gets a weak lift, which slows the fall without
                // stopping it under ordinary gravity.
                r->AddForce(normal * 5.0f, eng::ForceMode::Acceleration);
            }
        }
    }
    platformVelocity = eng::Lerp(platformVelocity, platformTarget, eng::Clamp01(dt * platformFriction));
    // Jump measures its repeat delay from this moment, so the delay runs from landing and not from
    // the last take-off.
    if (!_onGround) lastAirTime = now;
}

void CharacterThirdPerson::AlignToGravityTarget() {
    eng::Transform* target = gravityTarget.Get();
    if (!target) return;
    const Vector3 away = transform().Position() - target->Position();
    if (IsZero(away)) return;
    // Only the tilt between the present up and the wanted one is applied, on top of the current
    // rotation, so the heading carries over as the body moves round the target.
    transform().SetRotation(eng::FromToRotation(transform().Up(), away) * transform().Rotation());
}

float CharacterThirdPerson::GetAngleFromForward(Vector3 worldDirection) const {
    const Vector3 local = transform().InverseTransformDirection(worldDirection);
    // The angle is signed about the body's up: 0 is ahead, 90 to the right, -90 to the left.
    return std::atan2(local.x, local.z) * eng::math::Rad2Deg;
}

void CharacterThirdPerson::Rotate() {
    AlignToGravityTarget();
    if (!IsZero(platformAngularVelocity))
        transform().SetRotation(eng::Euler(platformAngularVelocity) * transform().Rotation());

    const UserControlThirdPerson::State& in = *Input();
    Vector3 direction;
    if (IsStrafing()) {
        eng::Transform* look = _lookPoint.Get();
        direction = look ? look->Position() - transform().Position() : transform().Forward();
    } else {
        direction = IsZero(in.move) ? transform().Forward() : in.move;
    }
    float angle = GetAngleFromForward(direction);
    if (angle > 160 && in.input.y > -0.2f)
        if (eng::Camera* c = _mainCamera.Get()) angle = GetAngleFromForward(c->transform().Forward());
    // Standing still, large angles are turned through more slowly: 90 degrees is scaled by 0.51,
    // 180 degrees by only 0.01. This matters while strafing, since otherwise a body with no input
    // is already aimed at its own forward.
    if (IsZero(in.move)) angle *= (1.01f - std::abs(angle) / 180.0f) * stationaryTurnSpeedMlp;
    // Each step turns a share of the remaining angle, so the turn eases out. With turnSpeed 5 and
    // a 0.02 s step the share is 0.1: 90 degrees left gives a 9 degree turn.
    transform().SetRotation(eng::AngleAxis(angle * eng::Time::FixedDeltaTime() * turnSpeed, transform().Up()) *
                            transform().Rotation());
}

bool CharacterThirdPerson::Jump() {
    const UserControlThirdPerson::State& in = *Input();
    const float now = eng::Time::TimeF();
    // AnimationGrounded must agree as well as the physics, so a press during a landing pose is
    // refused. JumpProcessed is not called for a refused press.
    if (!in.jump || !AnimationGrounded || now < lastAirTime + jumpRepeatDelayTime) return false;
    if (UserControlThirdPerson* u = userControl.Get()) u->JumpProcessed();
    // Leaving the ground here, together with jumpEndTime, makes the following steps use air
    // movement and leave this flag alone until the ground check resumes.
    _onGround = false;
    jumpEndTime = now + 0.1f;
    const Vector3 jumpVelocity = in.move * airSpeed + transform().Up() * jumpPower;
    if (smoothJump) {
        // An earlier jump's routine must not go on pushing toward its own velocity beside the new
        // one.
        StopAllRoutines();
        StartRoutine(JumpSmooth(jumpVelocity));
    } else {
        R->SetVelocity(jumpVelocity);
    }
    return true;
}

eng::Routine CharacterThirdPerson::JumpSmooth(Vector3 jumpVelocity) {
    // Each step adds its share of what is still missing, read anew: the landing's hover push and
    // gravity between the steps are made up, so a jump straight out of a landing leaves as fast
    // as one from standing.
    constexpr int kSteps = 3;
    // The divisor falls 3, 2, 1, so the last step covers the whole remainder. From rest to 12 m/s
    // with nothing else acting, the shares are 12 / 3, 8 / 2 and 4 / 1, that is 4 each.
    for (int step = 0; step < kSteps; ++step) {
        if (eng::Rigidbody* r = R.Get())
            r->AddForce((jumpVelocity - r->Velocity()) / static_cast<float>(kSteps - step), eng::ForceMode::VelocityChange);
        if (step < kSteps - 1) co_await eng::WaitPhysicsStep{};
    }
}

void CharacterThirdPerson::OnFrame() {
    const UserControlThirdPerson::State& in = *Input();
    const float dt = eng::Time::DeltaTime();
    animState.onGround = _onGround;
    // A body that is not strafing turns to face its movement, so the animation needs only the
    // input's length as forward motion. Strafing keeps the world direction and converts it to body
    // space below.
    const Vector3 target = IsStrafing() ? in.move : Vector3(0, 0, eng::Magnitude(in.move));
    moveDirection = eng::SmoothDamp(moveDirection, target, moveDirectionVelocity, smoothAccelerationTime, dt);
    moveDirection = eng::MoveTowards(moveDirection, target, eng::Time::FixedDeltaTime() * linearAccelerationSpeed);
    animState.moveDirection =
        IsStrafing() ? transform().InverseTransformDirection(moveDirection) : moveDirection * forwardMlp;
    // The clamp keeps a frame longer than 0.1 s from overshooting the real speed.
    animState.yVelocity = eng::Lerp(animState.yVelocity, velocityY, eng::Clamp01(dt * 10.0f));
}

void CharacterThirdPerson::OnLateFrame() {
    CameraController* c = cam.Get();
    if (!c) return;
    c->UpdateInput();
    const bool interpolated = R && R->Interpolation() == eng::RigidbodyInterpolation::Interpolate;
    // An interpolated body moves every frame, so the camera does too. Without interpolation it
    // moves only on physics steps, and a camera moved in between would make the body appear to
    // jitter; fixedFrame marks that a step has run since the last camera move.
    if (fixedFrame || interpolated) {
        c->UpdateTransform(interpolated ? eng::Time::DeltaTime() : eng::Time::FixedDeltaTime());
        fixedFrame = false;
    }
}
