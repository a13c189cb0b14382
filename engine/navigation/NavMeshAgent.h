#pragma once
// Walks its object across the navigation mesh on a shared crowd (so agents steer around each
// other). The agent moves the transform each frame; it keeps walking while the component that
// drives it is disabled, until it is stopped or this component is disabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Serde.h"

namespace eng {

class NavigationModule;

class NavMeshAgent : public Component {
    ENG_COMPONENT(NavMeshAgent, Component)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    static void Describe(Schema<NavMeshAgent>& s) {
        s.Field("speed", &NavMeshAgent::_speed, "top speed, metres per second")
            .Field("acceleration", &NavMeshAgent::_acceleration, "metres per second squared")
            .Field("angularSpeed", &NavMeshAgent::_angularSpeed, "turn rate toward the walk direction, degrees per second")
            .Field("stoppingDistance", &NavMeshAgent::_stoppingDistance, "stops this far from the destination")
            .Field("radius", &NavMeshAgent::_radius, "for steering around other agents")
            .Field("height", &NavMeshAgent::_height, "agent height")
            .Field("baseOffset", &NavMeshAgent::_baseOffset, "height of the object above the mesh")
            .Field("autoBraking", &NavMeshAgent::_autoBraking, "slow down before the destination")
            .Field("updatePosition", &NavMeshAgent::_updatePosition, "the agent moves the transform")
            .Field("updateRotation", &NavMeshAgent::_updateRotation, "the agent turns the transform")
            .Op("Stop", &NavMeshAgent::Stop)
            .Op("Resume", &NavMeshAgent::Resume)
            .Op("ResetPath", &NavMeshAgent::ResetPath);
    }

    // Destination: false when the agent is not on the mesh or no point of the mesh is near.
    bool SetDestination(const Vector3& target);
    // The destination set, or the agent's own position when it has none (a fresh or re-enabled
    // agent), so "am I there yet" is true and the caller picks a new one.
    Vector3 Destination() const;
    void ResetPath();  // clears the path; the agent brakes to a halt

    bool IsStopped() const { return _isStopped; }
    void SetStopped(bool stopped);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }

    float Speed() const { return _speed; }
    void SetSpeed(float s);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float a);
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float a) { _angularSpeed = a; }
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float d) { _stoppingDistance = d; }
    float Radius() const { return _radius; }
    bool UpdatePosition() const { return _updatePosition; }
    void SetUpdatePosition(bool on) { _updatePosition = on; }
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool on) { _updateRotation = on; }

    bool IsOnNavMesh() const;
    bool HasPath() const;
    bool PathPending() const;
    // Distance left along the path (infinity while unknown).
    float RemainingDistance() const;
    // Within the stopping distance of the destination (or at the end of a partial path).
    bool ReachedDestination() const;
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 NextPosition() const;  // the agent's own position on the mesh
    // Puts the agent at a point of the mesh at once; false when no mesh point is near.
    bool Warp(const Vector3& position);
    // Moves by an offset along the mesh (not through walls), ignoring the path.
    void Move(const Vector3& offset);

    // Engine side (the navigation module)
    int CrowdIndex() const { return _crowdIndex; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavCrowd;
    void PushParams();
    void AfterCrowdUpdate(float dt);
    // Settings
    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    float _baseOffset = 0.0f;
    bool _autoBraking = true;
    bool _updatePosition = true;
    bool _updateRotation = true;
    // Run-time state
    int _crowdIndex = -1;
    Vector3 _destination{0, 0, 0};
    bool _hasDestination = false;
    bool _arrived = false;
    bool _isStopped = false;
    Vector3 _lastWritten{0, 0, 0};
    bool _written = false;
};

}  // namespace eng
