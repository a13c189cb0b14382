#include "game/core/camera/JoystickCameraLook.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
constexpr float kReferenceFrame = 1.0f / 60.0f;

void Turn(eng::LookAxis& axis, float degrees) { axis.Value += axis.InvertInput ? -degrees : degrees; }
}  // namespace

void JoystickCameraLook::Describe(eng::Schema<JoystickCameraLook>& s) {
    s.Field("_pad", &JoystickCameraLook::_pad, "the camera drag pad whose output turns this camera")
        .Field("_sensitivity", &JoystickCameraLook::_sensitivity,
               "degrees of yaw (x) and pitch (y) per unit of pad output in a 60 Hz frame");
}

void JoystickCameraLook::OnCreate() {
    _look = GetComponent<eng::PanTiltLook>();
    if (!_look) eng::Log::Warning("JoystickCameraLook on '{}': no pan-and-tilt look on the object", gameObject().Name());
}

// After the pad's per-frame step and before the cameras move, which clamp and wrap the angles.
void JoystickCameraLook::OnLateFrame() {
    eng::PanTiltLook* look = _look.Get();
    JoystickCamera* pad = _pad.Get();
    float dt = eng::Time::DeltaTime();
    // A hidden pad keeps its last output; it must not go on turning the camera.
    if (!look || !look->Enabled() || !pad || !pad->IsActiveAndEnabled() || dt <= 0) return;
    // The pad's output scales with the frame time; at the reference rate the finger's movement
    // turns the camera the same at any frame rate.
    eng::Vector2 out = pad->GetPosition() * (kReferenceFrame / dt);
    Turn(look->HorizontalAxis, out.x * _sensitivity.x);
    Turn(look->VerticalAxis, out.y * _sensitivity.y);
}
