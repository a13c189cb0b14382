/*
 * Registers the camera component types and puts the brain update at the front of PostLateUpdate.
 * Install edits both the default frame loop and the current one.
 */
#include "engine/camera/CameraModule.h"

#include "engine/camera/ActionLookInput.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FollowFraming.h"
#include "engine/camera/PanTiltLook.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
constexpr const char* kStep = "CameraBrain";

void PutFirst(FrameLoopDescription& d, const FrameStep& step) {
    FramePhase* ph = d.Find(phase::PostLateUpdate);
    // Finding the step already there ends the call, so a second install doesn't run the brains
    // twice per frame.
    if (!ph || ph->Find(kStep)) return;
    ph->steps.insert(ph->steps.begin(), step);
}
}  // namespace

CameraModule::CameraModule() { RegisterCameraComponents(); }

void CameraModule::Install(Engine&) {
    // Delta time is read inside the step, so each run gets its own frame's value.
    FrameStep step{kStep, [] { CameraBrain::UpdateAll(Time::DeltaTime()); }};
    // InsertStep only appends or follows a named step; the brain must come before every other.
    PutFirst(FrameLoop::Default(), step);
    // The edit is made on a local description and takes effect through SetCurrent.
    FrameLoopDescription current = FrameLoop::Current();
    PutFirst(current, step);
    FrameLoop::SetCurrent(current);
}

void RegisterCameraComponents() {
    TypeOf<VirtualCamera>();
    TypeOf<FollowFraming>();
    TypeOf<PanTiltLook>();
    TypeOf<LookInputProvider>();
    TypeOf<ActionLookInput>();
    TypeOf<CameraBrain>();
}

}  // namespace eng
