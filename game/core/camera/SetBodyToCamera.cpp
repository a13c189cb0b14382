#include "game/core/camera/SetBodyToCamera.h"

#include "game/core/IActivatable.h"
#include "game/core/camera/CameraLookPoint.h"

void SetBodyToCamera::Describe(eng::Schema<SetBodyToCamera>& s) {
    s.Field("_setOnEnable", &SetBodyToCamera::_setOnEnable, "set this body each time it is enabled")
        .Field("_lockAngle", &SetBodyToCamera::_lockAngle, "degrees the camera may turn from the body and still aim")
        .Field("ActivateWith", &SetBodyToCamera::ActivateWith,
               "optional object whose activation (an IActivatable) also sets this body")
        .Op("Set", &SetBodyToCamera::Set);
}

void SetBodyToCamera::OnEnable() {
    if (_setOnEnable) Set();
    // Added again on every enable and never removed, so a body enabled twice is set twice per
    // activation; the handler dies with this component.
    if (eng::GameObject* o = ActivateWith.Get())
        if (auto* a = o->GetComponent<IActivatable>()) a->GetOnActivate().Add(this, &SetBodyToCamera::Set);
}

void SetBodyToCamera::Set() { CameraLookPoint::SetBody(&transform(), _lockAngle); }
