/*
 * Orbits a camera around a target from two angles and a distance. UpdateInput adds the look input
 * to yaw and pitch; UpdateTransform turns those angles into a rotation, follows the target,
 * shortens the distance when something blocks the way and writes the transform. `updateMode` picks
 * the engine callback that runs the second half, while input stays in the late one, so in the
 * Update and FixedUpdate modes a turn shows only at the next transform step. Both halves do
 * nothing while the camera component is missing or disabled.
 */
#include "game/core/camera/CameraController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Devices.h"
#include "engine/physics/Physics.h"
#include "game/core/input/GameControls.h"

void CameraController::Describe(eng::Schema<CameraController>& s) {
    s.Field("target", &CameraController::target, "what the camera orbits")
        .Field("rotationSpace", &CameraController::rotationSpace, "optional frame whose up direction tilts the orbit")
        .Field("updateMode", &CameraController::updateMode,
               "when the transform step runs: Update, FixedUpdate, LateUpdate or FixedLateUpdate")
        .Field("lockCursor", &CameraController::lockCursor, "lock and hide the cursor")
        .Field("smoothFollow", &CameraController::smoothFollow, "follow the target smoothly")
        .Field("offset", &CameraController::offset, "pivot offset, in the orbit's rotation")
        .Field("followSpeed", &CameraController::followSpeed, "smoothing rate of the follow")
        .Field("rotationSensitivity", &CameraController::rotationSensitivity, "degrees per unit of look input")
        .Field("yMinLimit", &CameraController::yMinLimit, "lowest pitch, degrees")
        .Field("yMaxLimit", &CameraController::yMaxLimit, "highest pitch, degrees")
        .Field("rotateAlways", &CameraController::rotateAlways, "turn with the look input")
        .Field("rotateOnLeftButton", &CameraController::rotateOnLeftButton, "unused")
        .Field("rotateOnRightButton", &CameraController::rotateOnRightButton, "unused")
        .Field("rotateOnMiddleButton", &CameraController::rotateOnMiddleButton, "unused")
        .Field("distance", &CameraController::distance, "current distance")
        .Field("minDistance", &CameraController::minDistance, "lowest wanted distance")
        .Field("maxDistance", &CameraController::maxDistance, "highest wanted distance")
        .Field("zoomSpeed", &CameraController::zoomSpeed, "rate at which the distance follows the wanted one")
        .Field("zoomSensitivity", &CameraController::zoomSensitivity, "unused")
        .Field("blockingLayers", &CameraController::blockingLayers, "layers that block the camera; -1 turns blocking off")
        .Field("blockingRadius", &CameraController::blockingRadius, "radius of the blocking sphere cast")
        .Field("blockingSmoothTime", &CameraController::blockingSmoothTime, "smoothing time of the blocked distance")
        .Field("blockingOriginOffset", &CameraController::blockingOriginOffset, "cast start, behind the pivot")
        .Field("blockedOffset", &CameraController::blockedOffset, "share of the radius kept free from the blocker")
        .Field("x", &CameraController::x, "yaw, degrees")
        .Field("y", &CameraController::y, "pitch, degrees");
}

// Takes the starting angles from the scene's placement: yaw comes from Euler y and pitch from
// Euler x, so the fields `x` and `y` are not the axes of the same name. Seeding smoothPosition
// with the camera's own position makes a smooth follow glide in from there.
void CameraController::OnCreate() {
    eng::Vector3 e = transform().EulerAnglesWorld();
    x = e.y;
    y = e.x;
    distanceTarget = distance;
    smoothPosition = transform().Position();
    cam = GetComponent<eng::Camera>();
    eng::Transform* rs = rotationSpace.Get();
    lastUp = rs ? rs->Up() : eng::Vec3Up;
    if (!GameControls) GameControls = std::make_unique<::GameControls>();
}

void CameraController::OnFrame() {
    if (updateMode == UpdateMode::Update) UpdateTransform();
}

void CameraController::OnPhysicsStep() {
    fixedFrame = true;
    fixedDeltaTime += eng::Time::DeltaTime();
    if (updateMode == UpdateMode::FixedUpdate) UpdateTransform();
}

void CameraController::OnLateFrame() {
    UpdateInput();
    if (updateMode == UpdateMode::LateUpdate) {
        UpdateTransform();
    } else if (updateMode == UpdateMode::FixedLateUpdate && fixedFrame) {
        // One call covers all physics steps since the last one: two steps of 0.02 s arrive as
        // 0.04. Frames without a step are skipped through fixedFrame.
        UpdateTransform(fixedDeltaTime);
        fixedDeltaTime = 0;
        fixedFrame = false;
    }
}

bool CameraController::CamEnabled() const {
    eng::Camera* c = cam.Get();
    return c && c->Enabled();
}

void CameraController::SetAngles(const eng::Quaternion& q) {
    eng::Vector3 e = eng::EulerAngles(q);
    x = e.y;
    y = e.x;
}

void CameraController::SetAngles(float yaw, float pitch) {
    x = yaw;
    y = pitch;
}

void CameraController::UpdateInput() {
    if (!CamEnabled()) return;
    // Locked hides the cursor; free shows it.
    eng::input::SetCursorLocked(lockCursor);
    eng::input::InputAction* mouse = GameControls ? GameControls->Player().Mouse() : nullptr;
    ApplyLook(mouse ? mouse->ReadValue<eng::Vector2>() : eng::Vector2{0, 0});
}

void CameraController::ApplyLook(eng::Vector2 delta) {
    if (rotateAlways) {
        x += delta.x * rotationSensitivity;
        y = y - delta.y * rotationSensitivity;
        // The wrap comes before the clamp, so a pitch of -365 counts as -5 instead of being forced
        // to yMinLimit.
        if (y < -360) y += 360;
        if (y > 360) y -= 360;
        y = eng::Clamp(y, yMinLimit, yMaxLimit);
    }
    distanceTarget = eng::Clamp(distanceTarget, minDistance, maxDistance);
}

void CameraController::UpdateTransform() { UpdateTransform(eng::Time::DeltaTime()); }

void CameraController::UpdateTransform(float dt) {
    if (!CamEnabled()) return;
    // Pitch is applied first and yaw around the up axis after it, so turning adds no roll.
    rotation = eng::AngleAxis(x, eng::Vec3Up) * eng::AngleAxis(y, eng::Vec3Right);
    if (eng::Transform* rs = rotationSpace.Get()) {
        eng::Vector3 up = rs->Up();
        // `r` gathers each change of the frame's up direction; lastUp must then move along, or the
        // same tilt would be added again at the next step.
        r = eng::FromToRotation(lastUp, up) * r;
        rotation = r * rotation;
        lastUp = up;
    }
    if (eng::Transform* t = target.Get()) {
        distance += (distanceTarget - distance) * zoomSpeed * dt;
        smoothPosition = smoothFollow ? eng::Lerp(smoothPosition, t->Position(), eng::Clamp01(dt * followSpeed))
                                      : t->Position();
        eng::Vector3 p = smoothPosition + rotation * offset;
        // Points from the pivot toward the camera, opposite to the view direction.
        eng::Vector3 f = rotation * eng::Vec3Back;
        if (blockingLayers != -1) {
            eng::RaycastHit hit;
            // The sphere's centre stops one radius short of distanceTarget, so its front reaches
            // just that far from the pivot.
            if (eng::Physics::SphereCast(p - f * blockingOriginOffset, blockingRadius, f, hit,
                                         blockingOriginOffset + distanceTarget - blockingRadius, blockingLayers)) {
                // With radius 1, blockedOffset 0.5 and no origin offset, a hit after 4 units puts
                // the surface 5 away and the wanted distance at 4.5, half a radius clear.
                float wanted = hit.distance + blockingRadius * (1.0f - blockedOffset) - blockingOriginOffset;
                blockedDistance = eng::SmoothDamp(blockedDistance, wanted, blockedDistanceV, blockingSmoothTime, dt);
            } else {
                blockedDistance = distanceTarget;
            }
            // Blocking only shortens the distance; once the way is clear, the zoom step above lets
            // it grow back.
            distance = std::min(distance, blockedDistance);
        }
        position = p + f * distance;
        transform().SetPosition(position);
    }
    // Runs without a target too; the camera then turns in place.
    transform().SetRotation(rotation);
}
