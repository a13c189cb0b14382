#pragma once
// On a character body (the player, the Titan): makes the camera's look point belong to this body,
// with this body's lock angle, each time it is enabled, and also each time the `ActivateWith`
// object (the Titan, say) activates. The last body to be set wins.
#include "engine/core/Component.h"

class SetBodyToCamera : public eng::Component {
    ENG_COMPONENT(SetBodyToCamera, eng::Component)
public:
    static void Describe(eng::Schema<SetBodyToCamera>& s);

    // Settings
    bool _setOnEnable = true;
    float _lockAngle = 110.0f;
    eng::Ref<eng::GameObject> ActivateWith;  // optional: an IActivatable whose activation also sets this body

    void Set();

protected:
    void OnEnable() override;
};
