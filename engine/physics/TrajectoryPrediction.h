#pragma once
// The predicted flight of a thrown or launched thing, for aim lines: from the launch point along
// its forward at the launch speed (or a velocity set from code), to the first collision. One
// prediction is one path; the points live in a buffer sized once at creation.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Trajectory.h"

namespace eng {

class TrajectoryPrediction : public Component {
    ENG_COMPONENT(TrajectoryPrediction, Component)
public:
    // Settings
    Ref<Transform> launchPoint;  // none: this object
    float launchSpeed = 15.0f;   // metres per second along the launch point's forward
    int maxPoints = 60;
    float timeStep = 0.05f;
    float drag = 0.0f;
    float radius = 0.0f;
    int layerMask = Physics::DefaultRaycastLayers;
    bool hitTriggers = false;
    static void Describe(Schema<TrajectoryPrediction>& s);

    // Replaces launch speed and direction until cleared.
    void SetLaunchVelocity(const Vector3& v);
    void ClearLaunchVelocity() { _hasVelocity = false; }
    Vector3 LaunchVelocity() const;

    // Predicts anew from the current launch point.
    void Predict();
    void Clear() { _result = {}; }
    int PathCount() const { return _result.count > 0 ? 1 : 0; }
    std::span<const Vector3> Path(int index) const;
    bool HasHit() const { return _result.hit; }
    const RaycastHit& Hit() const { return _result.hitInfo; }

protected:
    void OnCreate() override;

private:
    std::vector<Vector3> _points;
    TrajectoryResult _result;
    Vector3 _velocity{0, 0, 0};
    bool _hasVelocity = false;
};

}  // namespace eng
