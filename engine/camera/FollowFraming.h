#pragma once
// Keeps the virtual camera's follow target in view: the camera stands `CameraDistance` behind
// the tracked point (the target's position plus `TrackedObjectOffset`, in world axes) along its
// view direction. No damping: the camera is where the target is this frame.
#include "engine/core/Component.h"

namespace eng {

class FollowFraming : public Component {
    ENG_COMPONENT(FollowFraming, Component)
public:
    static void Describe(Schema<FollowFraming>& s);

    // Settings
    float CameraDistance = 10.0f;
    Vector3 TrackedObjectOffset{0, 0, 0};

    Vector3 TrackedPoint(const Vector3& targetPosition) const { return targetPosition + TrackedObjectOffset; }
    Vector3 CameraPosition(const Vector3& targetPosition, const Quaternion& rotation) const {
        return TrackedPoint(targetPosition) - (rotation * Vec3Forward) * CameraDistance;
    }
};

}  // namespace eng
