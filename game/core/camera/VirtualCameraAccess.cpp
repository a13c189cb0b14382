/*
 * Eases the camera's tracked-object offset with a routine that runs across frames. Both public
 * calls pass a target to EaseTo, which starts from wherever the offset is now, so an interrupted
 * ease continues without a jump.
 */
#include "game/core/camera/VirtualCameraAccess.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

void VirtualCameraAccess::Describe(eng::Schema<VirtualCameraAccess>& s) {
    s.Field("_virtualCamera", &VirtualCameraAccess::_virtualCamera, "the follow camera whose offset is eased")
        .Op("SetOffsetY", &VirtualCameraAccess::SetOffsetY)
        .Op("ResetBodyOffset", &VirtualCameraAccess::ResetBodyOffset);
}

void VirtualCameraAccess::OnCreate() {
    if (eng::VirtualCamera* cam = _virtualCamera.Get()) _framing = cam->GetComponent<eng::FollowFraming>();
    if (eng::FollowFraming* f = _framing.Get()) _bodyOffset = f->TrackedObjectOffset;
    else eng::Log::Warning("VirtualCameraAccess on '{}': no follow camera with a framing", gameObject().Name());
}

// x and z come from the offset stored at creation, not the current one.
void VirtualCameraAccess::SetOffsetY(float newY) { EaseTo({_bodyOffset.x, newY, _bodyOffset.z}); }

void VirtualCameraAccess::ResetBodyOffset() { EaseTo(_bodyOffset); }

void VirtualCameraAccess::EaseTo(eng::Vector3 target) {
    eng::FollowFraming* f = _framing.Get();
    if (!f) return;
    // Stopped first, or two routines would write the same offset each frame.
    StopRoutine(_ease);
    _ease = StartRoutine(Ease(f->TrackedObjectOffset, target));
}

eng::Routine VirtualCameraAccess::Ease(eng::Vector3 from, eng::Vector3 to) {
    float elapsed = 0;
    while (elapsed < kEaseSeconds) {
        co_await eng::WaitNextFrame{};
        // Fetched again after each wait, as the framing may be gone by then.
        eng::FollowFraming* f = _framing.Get();
        if (!f) co_return;
        elapsed += eng::Time::DeltaTime();
        // The clamp makes the last step land exactly on the target. Halfway, t = 0.5 gives k =
        // 0.75.
        float t = eng::Clamp01(elapsed / kEaseSeconds);
        float k = t * (2.0f - t);  // out-quad
        f->TrackedObjectOffset = eng::LerpUnclamped(from, to, k);
    }
}
