#pragma once
// A simulated body. Its pose follows the object's transform: moving the transform teleports a
// dynamic body (or drives a kinematic one), and after each step the body writes its pose back.
// Every collider in this object and below it (up to the next body) is part of its shape.
// Limits: the collision matrix is applied per body, not per child collider of one body;
// a body re-parented under another body keeps its old write-back order until re-enabled.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Serde.h"

namespace eng {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
template <>
struct EnumNames<ForceMode> {
    static constexpr const char* kNames[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
template <>
struct EnumNames<RigidbodyInterpolation> {
    static constexpr const char* kNames[] = {"None", "Interpolate", "Extrapolate"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};

// Per-axis freezes (world axes), combinable with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) { return (static_cast<int>(set) & static_cast<int>(f)) != 0; }

class Collider;
class PhysicsWorld;
struct BodyState;

class Rigidbody : public Component {
    ENG_COMPONENT(Rigidbody, Component)
    static constexpr bool RegistersEarly = true;  // registered before game components are created
public:
    Rigidbody();
    ~Rigidbody() override;

    static void Describe(Schema<Rigidbody>& s) {
        s.Field("mass", &Rigidbody::_mass, "kilograms")
            .Field("drag", &Rigidbody::_drag, "linear drag per second")
            .Field("angularDrag", &Rigidbody::_angularDrag, "angular drag per second")
            .Field("useGravity", &Rigidbody::_useGravity, "falls under the world's gravity")
            .Field("isKinematic", &Rigidbody::_isKinematic, "moved by its pose only, pushes dynamic bodies")
            .Field("interpolation", &Rigidbody::_interpolation, "smooths the drawn pose between steps")
            .Field("constraints", &Rigidbody::_constraints, "frozen axes (flags: 2,4,8 position; 16,32,64 rotation)")
            .Field("maxAngularVelocity", &Rigidbody::_maxAngularVelocity, "radians per second")
            .Field("velocity", &Rigidbody::_velocity, "initial velocity")
            .Field("angularVelocity", &Rigidbody::_angularVelocity, "initial angular velocity (radians per second)")
            .Op("WakeUp", &Rigidbody::WakeUp)
            .Op("Sleep", &Rigidbody::Sleep)
            .Op("SetKinematic", &Rigidbody::SetKinematic);
    }

    // Settings
    float Mass() const { return _mass; }
    void SetMass(float m);
    float Drag() const { return _drag; }
    void SetDrag(float d);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float d);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool on);
    bool IsKinematic() const { return _isKinematic; }
    // Switching keeps the velocity readable; back to dynamic it moves on with that velocity.
    void SetKinematic(bool on);
    RigidbodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation i) { _interpolation = i; }
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints c);
    bool FreezeRotation() const { return HasFlag(_constraints, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool on);
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float w) { _maxAngularVelocity = w; }

    // Motion
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 CenterOfMass() const { return _centerOfMass; }  // local to the object
    Vector3 WorldCenterOfMass() const;

    // Pose: the object's pose as the body sees it.
    Vector3 Position() const;
    Quaternion Rotation() const;
    void SetPosition(const Vector3& p);     // teleport
    void SetRotation(const Quaternion& r);  // teleport
    // Moves a kinematic body to the pose during the next step (so it pushes what it meets); a
    // dynamic body is teleported.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& r);

    // Forces, applied during the next step (or now, for impulses and velocity changes).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `position`, falling off linearly to nothing at `radius` (0: no fall-off);
    // the upwards modifier lowers the apparent centre so bodies are lifted.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    // Its owner judged it at rest: it counts as still for sleeping even while it jitters, so it
    // sleeps with its island. Contacts with moving bodies still wake it.
    bool Settled() const { return _settled; }
    void SetSettled(bool on);

    // Engine side
    BodyState* State() const { return _state.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    // Settings
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    float _maxAngularVelocity = 7.0f;
    Vector3 _velocity{0, 0, 0};         // initial, and what a kinematic body reports
    Vector3 _angularVelocity{0, 0, 0};  // initial, and what a kinematic body reports
    // Run-time state
    Vector3 _centerOfMass{0, 0, 0};
    bool _settled = false;
    std::unique_ptr<BodyState> _state;  // live while registered with the physics world
    std::unique_ptr<BodyState> _parked; // its Bullet body kept while disabled, re-added on enable
};

}  // namespace eng
