#pragma once
// Finds, each physics step, the world point the camera looks at (ViewPoint, with its surface
// normal) and moves two aim targets there. `_targetObjectNoLock` always sits on the point;
// `_targetObject` sits on it only while the camera faces within the lock angle of the body the
// camera belongs to, and otherwise slides slowly to straight ahead of that body, so a character
// never aims behind itself. Does nothing until a body is set (SetBodyToCamera).
// The ray fills a fixed buffer of 8 hits; with more colliders on the ray only the 8 that the
// physics query returns are considered.
#include <array>
#include <span>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

class CameraLookPoint : public eng::Component {
    ENG_COMPONENT(CameraLookPoint, eng::Component)
public:
    static void Describe(eng::Schema<CameraLookPoint>& s);
    static constexpr int kMaxHits = 8;
    static constexpr float kRayLength = 100.0f;
    static constexpr float kMinHitDistance = 3.0f;
    static constexpr float kNoHitDistance = 120.0f;
    static constexpr float kAheadOfBody = 200.0f;
    static constexpr float kDriftPerStep = 0.01f;

    // Settings
    eng::Ref<eng::Transform> _targetObject;
    eng::Ref<eng::Transform> _targetObjectNoLock;
    int _layerMask = eng::Physics::DefaultRaycastLayers;

    // The look point every aimer reads.
    static inline eng::Vector3 ViewPoint{0, 0, 0};
    static inline eng::Vector3 ViewPointNormal{0, 0, 0};

    static void SetBody(eng::Transform* body, float lockAngle);
    static eng::Transform* Body() { return _body.Get(); }
    static float LockAngle() { return _lockAngle; }

    // Degrees between two rotations, from the dot of the quaternions; 0 when nearly equal.
    static float TurnAngle(const eng::Quaternion& a, const eng::Quaternion& b);
    // The nearest hit at kMinHitDistance or more, else the first; -1 when there are none.
    static int ChooseHit(std::span<const eng::RaycastHit> hits);

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    eng::Transform* _t = nullptr;  // own transform, so always alive with this component
    std::array<eng::RaycastHit, kMaxHits> _raycastHits{};
    eng::Ray _ray;
    eng::RaycastHit hit;

    static inline eng::Ref<eng::Transform> _body;
    static inline float _lockAngle = 110.0f;
};
