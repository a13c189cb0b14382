/*
 * Copies this object's position to the camera's object in the late frame step, and does nothing
 * without a camera.
 */
#include "game/core/camera/VirtualCameraPlacer.h"

void VirtualCameraPlacer::Describe(eng::Schema<VirtualCameraPlacer>& s) {
    s.Field("_camera", &VirtualCameraPlacer::_camera, "the virtual camera kept at this object's position");
}

void VirtualCameraPlacer::OnLateFrame() {
    if (eng::VirtualCamera* cam = _camera.Get()) cam->transform().SetPosition(transform().Position());
}
