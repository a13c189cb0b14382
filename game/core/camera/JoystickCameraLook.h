#pragma once
// On the follow camera: turns its pan-and-tilt look by the camera pad's output, so a finger turns
// the camera on the phone. It adds to the look's angles itself instead of feeding the look's
// input, because the desktop keys hold that input's speeds at 0 unless the right mouse button is
// down, and the pad must turn the camera whatever the mouse does.
#include "engine/camera/PanTiltLook.h"
#include "engine/core/Component.h"
#include "game/core/input/JoystickCamera.h"

class JoystickCameraLook : public eng::Component {
    ENG_COMPONENT(JoystickCameraLook, eng::Component)
public:
    static void Describe(eng::Schema<JoystickCameraLook>& s);

    // Settings
    eng::Ref<JoystickCamera> _pad;
    // Degrees of yaw (x) and pitch (y) per unit of pad output in a 60 Hz frame.
    eng::Vector2 _sensitivity{0.2f, 0.1f};

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    // State
    eng::Ref<eng::PanTiltLook> _look;
};
