#pragma once
// Ballistic path prediction: points along a launch velocity under gravity, each segment tested
// against the scene by a physics query, stopping at the first collision. Points go into the
// caller's buffer; nothing is allocated.
#include <span>

#include "engine/physics/Physics.h"

namespace eng {

struct TrajectorySettings {
    float timeStep = 0.05f;   // seconds between points
    float drag = 0.0f;        // linear drag, as a rigid body's (per second)
    float radius = 0.0f;      // 0: ray segments; above: a sphere swept along each segment
    int layerMask = Physics::DefaultRaycastLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
    bool useWorldGravity = true;
    Vector3 gravity{0, -9.81f, 0};  // when not the world's
};

struct TrajectoryResult {
    int count = 0;      // points written, the launch point first
    bool hit = false;   // the last point is where the path meets the scene
    RaycastHit hitInfo;
};

class Trajectory {
public:
    // Fills up to points.size() points from `origin`; a path that never hits ends at the buffer's end.
    static TrajectoryResult Predict(const Vector3& origin, const Vector3& velocity, const TrajectorySettings& settings,
                                    std::span<Vector3> points);
};

}  // namespace eng
