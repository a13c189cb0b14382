#pragma once
// Pins a virtual camera to this object: after each frame's updates the camera's object moves to
// this object's position (its rotation is left to the camera).
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"

class VirtualCameraPlacer : public eng::Component {
    ENG_COMPONENT(VirtualCameraPlacer, eng::Component)
public:
    static void Describe(eng::Schema<VirtualCameraPlacer>& s);

    // Settings
    eng::Ref<eng::VirtualCamera> _camera;

protected:
    void OnLateFrame() override;
};
