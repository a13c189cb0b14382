#pragma once
// Sits on the main camera and, once per frame after the after-frame steps and before rendering,
// copies the pose and lens of the live virtual camera of highest priority onto it (the field of
// view goes to the Camera on the same object). Switching cameras is a cut. With no live virtual
// camera the main camera keeps its pose.
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"

namespace eng {

class CameraBrain : public Component {
    ENG_COMPONENT(CameraBrain, Component)
public:
    // State
    float FieldOfView = 60.0f;  // last lens written

    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    // One brain step with a frame time; the camera module runs it for every enabled brain.
    void ManualUpdate(float dt);
    static void UpdateAll(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<CameraBrain*> s_brains;
    Ref<VirtualCamera> _active;
};

}  // namespace eng
