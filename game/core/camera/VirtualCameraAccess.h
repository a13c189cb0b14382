#pragma once
// Eases the follow camera's height offset for scene bindings (for example a crouch or a vehicle):
// SetOffsetY and ResetBodyOffset each ease the framing's tracked-object offset over 1 s of game
// time with an out-quad ease. A new ease replaces one still running.
#include "engine/camera/FollowFraming.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class VirtualCameraAccess : public eng::Component {
    ENG_COMPONENT(VirtualCameraAccess, eng::Component)
public:
    static void Describe(eng::Schema<VirtualCameraAccess>& s);
    static constexpr float kEaseSeconds = 1.0f;

    // Settings
    eng::Ref<eng::VirtualCamera> _virtualCamera;

    // State
    eng::Ref<eng::FollowFraming> _framing;
    eng::Vector3 _bodyOffset{0, 0, 0};

    void SetOffsetY(float newY);
    void ResetBodyOffset();

protected:
    void OnCreate() override;

private:
    void EaseTo(eng::Vector3 target);
    eng::Routine Ease(eng::Vector3 from, eng::Vector3 to);
    eng::RoutineHandle _ease;
};
