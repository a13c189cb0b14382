/*
 * Feeds the component's settings to Trajectory::Predict and keeps the outcome for callers to read.
 * The points land in a buffer owned here, and Path() returns a view of its filled part, so the
 * next Predict() overwrites what an earlier view shows.
 */
#include "engine/physics/TrajectoryPrediction.h"

#include <algorithm>

namespace eng {

void TrajectoryPrediction::Describe(Schema<TrajectoryPrediction>& s) {
    s.Field("launchPoint", &TrajectoryPrediction::launchPoint, "where the flight starts; none: this object");
    s.Field("launchSpeed", &TrajectoryPrediction::launchSpeed, "metres per second along the launch point's forward");
    s.Field("maxPoints", &TrajectoryPrediction::maxPoints, "most points of a path, the launch point included");
    s.Field("timeStep", &TrajectoryPrediction::timeStep, "seconds of flight between points");
    s.Field("drag", &TrajectoryPrediction::drag, "linear drag of the flying body");
    s.Field("radius", &TrajectoryPrediction::radius, "radius of the flying body; 0 tests thin rays");
    s.Field("layerMask", &TrajectoryPrediction::layerMask, "layers the path can hit");
    s.Field("hitTriggers", &TrajectoryPrediction::hitTriggers, "triggers stop the path too");
}

// A maxPoints of 1 becomes 2, enough for one segment, and 10000 becomes 4096. Predict() calls this
// only while the buffer is empty, so later changes to maxPoints do not resize it.
void TrajectoryPrediction::OnCreate() { _points.resize(static_cast<size_t>(std::clamp(maxPoints, 2, 4096))); }

void TrajectoryPrediction::SetLaunchVelocity(const Vector3& v) {
    _velocity = v;
    _hasVelocity = true;
}

// A velocity set from code wins, even a zero one, since the flag decides and not the value.
Vector3 TrajectoryPrediction::LaunchVelocity() const {
    if (_hasVelocity) return _velocity;
    const Transform* t = launchPoint.Get();
    return (t ? *t : transform()).Forward() * launchSpeed;
}

void TrajectoryPrediction::Predict() {
    if (_points.empty()) OnCreate();
    const Transform* t = launchPoint.Get();
    TrajectorySettings s;
    s.timeStep = timeStep;
    s.drag = drag;
    s.radius = radius;
    s.layerMask = layerMask;
    s.triggers = hitTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
    _result = Trajectory::Predict((t ? *t : transform()).Position(), LaunchVelocity(), s, _points);
}

std::span<const Vector3> TrajectoryPrediction::Path(int index) const {
    // Index 0 is the sole path; before a prediction or after Clear() it is empty.
    if (index != 0 || _result.count <= 0) return {};
    return {_points.data(), static_cast<size_t>(_result.count)};
}

}  // namespace eng
