#include "game/core/camera/SetBodyToCamera.h"

#include "game/core/camera/CameraLookPoint.h"

void SetBodyToCamera::Describe(eng::Schema<SetBodyToCamera>& s) {
    s.Field("_setOnEnable", &SetBodyToCamera::_setOnEnable, "set this body each time it is enabled")
        .Field("_lockAngle", &SetBodyToCamera::_lockAngle, "degrees the camera may turn from the body and still aim")
        .Op("Set", &SetBodyToCamera::Set);
}

void SetBodyToCamera::OnEnable() {
    if (_setOnEnable) Set();
}

void SetBodyToCamera::Set() { CameraLookPoint::SetBody(&transform(), _lockAngle); }
