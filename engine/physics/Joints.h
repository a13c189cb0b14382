#pragma once
// Joints between this object's Rigidbody and a connected body (or the world when none). The
// anchor is in this object's space; the connected anchor is taken from the pose at creation.
// Every joint can be driven toward a target rotation of this body relative to the connected
// body: the drive is an implicit spring-damper (stable at any strength) capped at a max torque.
#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Serde.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace eng {

class Rigidbody;
class PhysicsWorld;
struct JointState;

class Joint : public Component {
    ENG_COMPONENT(Joint, Component)
public:
    Joint();
    ~Joint() override;

    static void Describe(Schema<Joint>& s) {
        s.Field("connectedBody", &Joint::_connectedBody, "the other body; none: the world")
            .Field("anchor", &Joint::_anchor, "pivot in this object's space")
            .Field("enableCollision", &Joint::_enableCollision, "the two bodies may still collide")
            .Field("targetRotation", &Joint::_targetRotation, "drive target: this body's rotation relative to the connected body")
            .Field("spring", &Joint::_spring, "drive strength (torque per radian); 0: no drive")
            .Field("damper", &Joint::_damper, "drive damping (torque per radian per second)")
            .Field("maxForce", &Joint::_maxForce, "drive torque cap");
    }

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* b);
    Vector3 Anchor() const { return _anchor; }
    void SetAnchor(const Vector3& a);
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool on);

    // Drive
    Quaternion TargetRotation() const { return _targetRotation; }
    void SetTargetRotation(const Quaternion& q) { _targetRotation = q; }
    void SetDrive(float spring, float damper, float maxForce = std::numeric_limits<float>::infinity()) {
        _spring = spring;
        _damper = damper;
        _maxForce = maxForce;
    }
    float Spring() const { return _spring; }
    float Damper() const { return _damper; }
    float MaxForce() const { return _maxForce; }
    // This body's rotation relative to the connected body now (the value a target compares with).
    Quaternion CurrentRelativeRotation() const;
    // The pose at creation; handy as a rest target.
    Quaternion InitialRelativeRotation() const { return _initialRelative; }

    // Engine side
    JointState* State() const { return _state.get(); }
    bool Built() const;
    // Makes the constraint for the two bodies; frames in each body's centre-of-mass space.
    // `b` is the connected body or Bullet's fixed world body.
    virtual std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                               const btTransform& frameB) = 0;
    // Remakes the constraint; newFrames also re-reads the anchors from the pose now.
    void MarkDirty(bool newFrames = true);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Settings
    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor{0, 0, 0};
    bool _enableCollision = false;
    Quaternion _targetRotation = Quat(0, 0, 0, 1);
    float _spring = 0.0f;
    float _damper = 0.0f;
    float _maxForce = std::numeric_limits<float>::infinity();
    // Run-time state
    Quaternion _initialRelative = Quat(0, 0, 0, 1);

private:
    friend class PhysicsWorld;
    std::unique_ptr<JointState> _state;
};

// Ragdoll joint: twist about `axis` between twistLow and twistHigh, swing about `swingAxis`
// up to swing1 and about the third axis up to swing2 (degrees; a true cone).
class ConeTwistJoint : public Joint {
    ENG_COMPONENT(ConeTwistJoint, Joint)
public:
    static void Describe(Schema<ConeTwistJoint>& s) {
        s.Field("axis", &ConeTwistJoint::_axis, "twist axis in this object's space")
            .Field("swingAxis", &ConeTwistJoint::_swingAxis, "first swing axis in this object's space")
            .Field("twistLow", &ConeTwistJoint::_twistLow, "degrees")
            .Field("twistHigh", &ConeTwistJoint::_twistHigh, "degrees")
            .Field("swing1", &ConeTwistJoint::_swing1, "degrees about the swing axis")
            .Field("swing2", &ConeTwistJoint::_swing2, "degrees about the third axis");
    }
    void SetAxes(const Vector3& axis, const Vector3& swingAxis);
    void SetLimits(float twistLow, float twistHigh, float swing1, float swing2);
    Vector3 Axis() const { return _axis; }
    Vector3 SwingAxis() const { return _swingAxis; }
    float TwistLow() const { return _twistLow; }
    float TwistHigh() const { return _twistHigh; }
    float Swing1() const { return _swing1; }
    float Swing2() const { return _swing2; }

    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                       const btTransform& frameB) override;

private:
    Vector3 _axis{1, 0, 0};
    Vector3 _swingAxis{0, 1, 0};
    float _twistLow = -20.0f;
    float _twistHigh = 20.0f;
    float _swing1 = 30.0f;
    float _swing2 = 30.0f;
};

// Welds the two bodies in their pose at creation.
class FixedJoint : public Joint {
    ENG_COMPONENT(FixedJoint, Joint)
public:
    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                       const btTransform& frameB) override;
};

// One rotational freedom about `axis`, with optional limits (degrees) and a velocity motor.
class HingeJoint : public Joint {
    ENG_COMPONENT(HingeJoint, Joint)
public:
    static void Describe(Schema<HingeJoint>& s) {
        s.Field("axis", &HingeJoint::_axis, "hinge axis in this object's space")
            .Field("useLimits", &HingeJoint::_useLimits, "keep the angle between min and max")
            .Field("min", &HingeJoint::_min, "degrees")
            .Field("max", &HingeJoint::_max, "degrees")
            .Field("useMotor", &HingeJoint::_useMotor, "turn at the motor's target velocity")
            .Field("motorTargetVelocity", &HingeJoint::_motorTargetVelocity, "degrees per second")
            .Field("motorForce", &HingeJoint::_motorForce, "torque cap of the motor");
    }
    Vector3 Axis() const { return _axis; }
    void SetAxis(const Vector3& a);
    void SetLimits(bool use, float min, float max);
    void SetMotor(bool use, float targetVelocityDeg, float force);
    float Angle() const;  // degrees from the pose at creation

    std::unique_ptr<btTypedConstraint> BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                       const btTransform& frameB) override;

private:
    void ApplyMotorAndLimits();
    Vector3 _axis{1, 0, 0};
    bool _useLimits = false;
    float _min = -90.0f;
    float _max = 90.0f;
    bool _useMotor = false;
    float _motorTargetVelocity = 0.0f;
    float _motorForce = 0.0f;
};

}  // namespace eng
