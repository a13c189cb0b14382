// Joint constraints and their drives.
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
// The pose leaves scale out, so an offset must already be multiplied by the object's scale before
// it goes through this frame, as BuildJoint does with the anchor.
btTransform ObjectFrame(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }

// A frame whose X axis is `x` and Y axis is `y` made orthogonal to it.
btMatrix3x3 BasisXY(Vector3 x, Vector3 y) {
    // The part of y that lies along x is subtracted, so x = (1,0,0) with y = (1,1,0) gives y =
    // (0,1,0) and z = (0,0,1). A vanishing x falls back to Vec3Right.
    x = Normalized(x);
    if (SqrMagnitude(x) < 1e-8f) x = Vec3Right;
    y = y - x * Dot(x, y);
    // A y parallel to x leaves nothing, so a helper axis takes over: up, unless x lies within
    // about 26 degrees of vertical (|x.y| of 0.9 or more), where up would be nearly parallel too.
    if (SqrMagnitude(y) < 1e-8f) {
        y = std::fabs(x.y) < 0.9f ? Vec3Up : Vec3Forward;
        y = y - x * Dot(x, y);
    }
    y = Normalized(y);
    Vector3 z = Cross(x, y);
    // The constructor takes its numbers row by row, so x, y and z become the columns and the
    // matrix turns local axes into those directions.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}
}  // namespace

// Undoes BuildJoint but leaves the JointState with its frames, scales and the a and b pointers. A
// later BuildJoint for the same bodies can reuse those frames, so the joint keeps its rest pose
// across a rebuild.
void PhysicsWorld::DropJoint(Joint& j) {
    JointState* js = j.State();
    if (!js || !js->constraint) return;
    // The Bullet world holds a plain pointer to the constraint, so it has to be taken out before
    // the reset below frees it.
    _world->removeConstraint(js->constraint.get());
    js->bodyA = js->bodyB = nullptr;
    for (Rigidbody* r : {js->a, js->b}) {
        if (!r || !r->State()) continue;
        auto& v = r->State()->joints;
        v.erase(std::remove(v.begin(), v.end(), &j), v.end());
    }
    js->constraint.reset();
    _dirty = true;
}

void PhysicsWorld::DropJointsOf(BodyState& s) {
    // Works on a copy because DropJoint erases the joint from s.joints, which would invalidate a
    // loop over the original.
    std::vector<Joint*> touching = s.joints;
    for (Joint* j : touching) DropJoint(*j);
}

// Ties A to the connected body, or to the world if none was ever set; when a needed body is not in
// the world it returns with no constraint. An earlier constraint must be dropped first, since the
// assignment below would free one that the Bullet world still points to.
void PhysicsWorld::BuildJoint(Joint& j) {
    JointState& js = *j.State();
    Rigidbody* a = j.GetComponent<Rigidbody>();
    if (!a || !a->State() || !a->State()->inWorld) return;
    Rigidbody* b = j._connectedBody.Get();
    if (!b && j._connectedBody.WasSet()) return;  // the connected body is gone
    if (b && (!b->State() || !b->State()->inWorld || b == a)) return;
    const Vector3 scaleA = a->transform().LossyScale();
    const Vector3 scaleB = b ? b->transform().LossyScale() : Vec3One;
    if (!js.framesKnown || js.a != a || js.b != b) {
        // Frames in each object's space, from the pose now; kept across body rebuilds.
        btTransform anchor(btMatrix3x3::getIdentity(), ToBt(j._anchor * scaleA));
        js.frameA = anchor;
        // B's frame is chosen so that both frames meet at the anchor in the present pose. Without
        // rotation, A at (0,2,0), anchor (0,1,0) and B at (0,5,0) give a world anchor of (0,3,0)
        // and a frameB origin of (0,-2,0).
        btTransform worldA = ObjectFrame(a->transform()) * anchor;
        js.frameB = b ? ObjectFrame(b->transform()).inverse() * worldA : worldA;
        js.framesKnown = true;
        js.scaleA = scaleA;
        js.scaleB = scaleB;
        Quaternion qa = a->transform().Rotation();
        Quaternion qb = b ? b->transform().Rotation() : QuatIdentity();
        j._initialRelative = NormalizedQ(Inverse(qb) * qa);
    }
    if (js.scaleA != scaleA || js.scaleB != scaleB) {
        // Rescaled since the frames were taken: each anchor stays on the same point of its body.
        auto ratio = [](const Vector3& now, const Vector3& then) {
            Vector3 r;
            // Going from scale 1 to 2 doubles the stored offset on that axis. A former scale near
            // zero cannot be divided by, so that component stays as it was.
            for (int k = 0; k < 3; ++k) r[k] = std::fabs(then[k]) > 1e-8f ? now[k] / then[k] : 1.0f;
            return r;
        };
        js.frameA.setOrigin(ToBt(FromBt(js.frameA.getOrigin()) * ratio(scaleA, js.scaleA)));
        // Without B the frame is in world space, where no body's scale applies.
        if (b) js.frameB.setOrigin(ToBt(FromBt(js.frameB.getOrigin()) * ratio(scaleB, js.scaleB)));
        js.scaleA = scaleA;
        js.scaleB = scaleB;
    }
    js.a = a;
    js.b = b;
    // Into centre-of-mass space.
    btTransform comA(btMatrix3x3::getIdentity(), ToBt(a->_centerOfMass));
    // Bullet puts a body's origin at its centre of mass, so an anchor at (0,1,0) with the centre
    // at (0,0.25,0) becomes (0,0.75,0). The stored frames stay in object space, so the next build
    // picks up a moved centre.
    btTransform fa = comA.inverse() * js.frameA;
    btTransform fb = js.frameB;
    if (b) {
        btTransform comB(btMatrix3x3::getIdentity(), ToBt(b->_centerOfMass));
        fb = comB.inverse() * js.frameB;
    }
    // Bullet's shared fixed body sits at the identity pose, so the world-space frame fits it
    // unchanged.
    btRigidBody& rbB = b ? *b->State()->rb : btTypedConstraint::getFixedBody();
    js.constraint = j.BuildConstraint(*a->State()->rb, rbB, fa, fb);
    if (!js.constraint) return;
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    _world->addConstraint(js.constraint.get(), !j._enableCollision);
    js.bodyA = a->State()->rb.get();
    js.bodyB = b ? b->State()->rb.get() : nullptr;
    // DropJointsOf finds its joints through these lists, and DropJoint takes the entries out
    // again.
    a->State()->joints.push_back(&j);
    if (b) b->State()->joints.push_back(&j);
}

// Joints without a constraint are passed over, because BuildJoint compares the scales itself when
// it makes one.
void PhysicsWorld::CheckJointScales() {
    for (Joint* j : _joints) {
        JointState& js = *j->State();
        if (!js.constraint || !js.a) continue;
        if (js.a->transform().LossyScale() != js.scaleA || (js.b && js.b->transform().LossyScale() != js.scaleB))
            MarkJointDirty(*j, false);  // rebuilt at this step's flush with its frames rescaled
    }
}

// A crowd's joints lie all over the heap: each is asked for well before its turn, its state a
// little later and its bodies last, so the pass does not wait on one miss after another.
[[gnu::always_inline]] inline void PhysicsWorld::FetchAhead(const std::vector<Joint*>& joints, size_t i) {
    const size_t n = joints.size();
    if (i + 8 < n) __builtin_prefetch(&joints[i + 8]->_state);
    // The stages run from pointer to state to bodies at 8, 4 and 2 joints ahead, so one stage
    // reads what an earlier one was meant to bring into the cache.
    if (i + 4 < n)
        if (const JointState* s = joints[i + 4]->State()) __builtin_prefetch(&s->bodyA);
    if (i + 2 < n)
        if (const JointState* s = joints[i + 2]->State())
            for (const btRigidBody* rb : {s->bodyA, s->bodyB})
                if (rb) {
                    const char* pose = reinterpret_cast<const char*>(&rb->getWorldTransform());
                    __builtin_prefetch(pose);
                    __builtin_prefetch(pose + 64);
                    __builtin_prefetch(pose + 192);  // flags and activation
                    __builtin_prefetch(&rb->getInvInertiaTensorWorld());
                    __builtin_prefetch(&rb->getAngularVelocity());
                    __builtin_prefetch(&rb->getTotalTorque());
                }
}

// Turns A towards its target rotation relative to B by a spring and damper, handed to Bullet as
// torques for its step to integrate.
void PhysicsWorld::ApplyDrives(float dt) {
    for (size_t i = 0; i < _joints.size(); ++i) {
        FetchAhead(_joints, i);
        Joint* j = _joints[i];
        JointState& js = *j->State();
        if (!js.constraint || (j->_spring <= 0 && j->_damper <= 0) || !js.bodyA) continue;
        btRigidBody& ra = *js.bodyA;
        btRigidBody* rb = js.bodyB;
        // Bullet's kinematic flag is set with the body's kinematic state at every rebuild.
        const bool aKinematic = ra.isKinematicObject();
        const bool bKinematic = rb && rb->isKinematicObject();
        if (aKinematic && (!rb || bKinematic)) continue;
        // Bodies that fell asleep under this drive stay asleep until it changes.
        const Quaternion& t = j->_targetRotation;
        const Quaternion& last = js.drivenTarget;
        // The absolute value makes q and -q, which are the same rotation, compare equal. For unit
        // quaternions the dot is the cosine of half the angle between them, so the margin below
        // ignores changes under about 0.1 degrees.
        const float dot = std::fabs(t.x * last.x + t.y * last.y + t.z * last.z + t.w * last.w);
        const bool changed = !js.driven || dot < 1.0f - 4e-7f || j->_spring != js.drivenSpring ||
                             j->_damper != js.drivenDamper;
        js.driven = true;
        js.drivenTarget = t;
        js.drivenSpring = j->_spring;
        js.drivenDamper = j->_damper;
        const bool aSleeps = !aKinematic && !ra.isActive();
        const bool bSleeps = rb && !bKinematic && !rb->isActive();
        const bool awake = (!aKinematic && !aSleeps) || (rb && !bKinematic && !bSleeps);
        if (!changed && !awake) continue;
        Quaternion qa = FromBt(ra.getOrientation());
        Quaternion qb = rb ? FromBt(rb->getOrientation()) : QuatIdentity();
        // The world-space turn that carries A from its present rotation to the target: with B
        // unrotated, A unrotated and a target of 90 degrees about Y, it is that same 90 degree
        // turn.
        Quaternion err = NormalizedQ((qb * j->_targetRotation) * Inverse(qa));
        // Choosing the sign with w >= 0 takes the shorter way round: 270 degrees one way becomes
        // 90 the other.
        if (err.w < 0) err = Quat(-err.x, -err.y, -err.z, -err.w);
        Vector3 axis(err.x, err.y, err.z);
        float s = Magnitude(axis);
        // Axis times angle in radians. For 90 degrees about Y both s and err.w are 0.707, giving e
        // = (0, 1.571, 0); a tiny s gives zero instead of a division by it.
        Vector3 e = s > 1e-7f ? axis * (2.0f * std::atan2(s, err.w) / s) : Vector3(0);
        Vector3 w = FromBt(ra.getAngularVelocity()) - (rb ? FromBt(rb->getAngularVelocity()) : Vector3(0));
        const float k = std::max(0.0f, j->_spring), c = std::max(0.0f, j->_damper);
        // Implicit spring-damper: the velocity change that lands on the spring's next-step value.
        Vector3 drive = e * (dt * k) - w * (dt * c + dt * dt * k);
        float dl = Magnitude(drive);
        // A zero dt makes the drive zero and so ends here, ahead of the division by dt.
        if (dl < 1e-9f) continue;
        Vector3 n = drive / dl;
        btVector3 bn = ToBt(n);
        float invI = (ra.getInvInertiaTensorWorld() * bn).dot(bn);
        if (rb) invI += (rb->getInvInertiaTensorWorld() * bn).dot(bn);
        if (invI <= 1e-12f) continue;
        // The spring and damper act on the speed after the step, which puts the response in the
        // divisor. With dt 0.02, spring 100, damper 10, an error of 1 radian, no spin and invI 1,
        // drive is 2 and the torque 2 / (0.02 * 1.24), about 80.6 rather than 100.
        Vector3 torque = drive / (dt * (1.0f + (dt * c + dt * dt * k) * invI));
        float tl = Magnitude(torque);
        // Scaling the whole vector caps its strength and keeps its axis.
        if (tl > j->_maxForce) torque *= j->_maxForce / tl;
        ra.applyTorque(ToBt(torque));
        if (rb) rb->applyTorque(ToBt(-torque));
        // Awake bodies are left to fall asleep on their own; only a changed drive wakes them.
        if (changed && (aSleeps || bSleeps) && tl > 1e-4f) {
            ra.activate();
            if (rb) rb->activate();
        }
    }
}

// ---- components ----

Joint::Joint() = default;
Joint::~Joint() = default;

bool Joint::Built() const { return _state && _state->constraint; }

void Joint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddJoint(*this);
}
void Joint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveJoint(*this);
}
void Joint::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveJoint(*this);
}

void Joint::MarkDirty(bool newFrames) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkJointDirty(*this, newFrames);
}

void Joint::SetConnectedBody(Rigidbody* b) {
    _connectedBody.Reset(b);
    MarkDirty();
}
void Joint::SetAnchor(const Vector3& a) {
    _anchor = a;
    MarkDirty();
}
// The flag reaches Bullet through addConstraint, so a change needs a rebuild; the frames do not
// depend on it.
void Joint::SetEnableCollision(bool on) {
    _enableCollision = on;
    MarkDirty(false);
}

// The same formula BuildJoint stores in _initialRelative, so the two can be compared directly.
Quaternion Joint::CurrentRelativeRotation() const {
    Quaternion qa = transform().Rotation();
    Rigidbody* b = _connectedBody.Get();
    Quaternion qb = b ? b->transform().Rotation() : QuatIdentity();
    return NormalizedQ(Inverse(qb) * qa);
}

void ConeTwistJoint::SetAxes(const Vector3& axis, const Vector3& swingAxis) {
    _axis = axis;
    _swingAxis = swingAxis;
    MarkDirty(false);
}

void ConeTwistJoint::SetLimits(float twistLow, float twistHigh, float swing1, float swing2) {
    _twistLow = twistLow;
    _twistHigh = twistHigh;
    _swing1 = swing1;
    _swing2 = swing2;
    // The frames stay; the constraint is remade with the new ranges at the next flush.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkJointDirty(*this, false);
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::BuildConstraint(btRigidBody& a, btRigidBody& b,
                                                                   const btTransform& frameA,
                                                                   const btTransform& frameB) {
    // Bullet twists about the frame's X, swings about its Y (span 2) and Z (span 1); the twist
    // range is made symmetric by turning A's frame to the middle of [low, high].
    float lo = std::min(_twistLow, _twistHigh), hi = std::max(_twistLow, _twistHigh);
    // Limits of -20 and 70 give a middle of 25 degrees and, below, a half range of 45; limits
    // given in the wrong order are swapped first.
    float mid = 0.5f * (lo + hi) * math::Deg2Rad;
    btMatrix3x3 basis = BasisXY(_axis, _swingAxis);
    btTransform fa = frameA;
    fa.setBasis(frameA.getBasis() * basis * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), mid)));
    btTransform fb = frameB;
    fb.setBasis(frameB.getBasis() * basis);
    auto c = std::make_unique<btConeTwistConstraint>(a, b, fa, fb);
    float twist = std::max(0.5f * (hi - lo), 0.0f) * math::Deg2Rad;
    // Bullet takes the span about Z first, so _swing2 comes before _swing1. Negative spans count
    // as zero.
    c->setLimit(std::max(_swing2, 0.0f) * math::Deg2Rad, std::max(_swing1, 0.0f) * math::Deg2Rad, twist, 0.9f, 0.3f,
                1.0f);
    return c;
}

// Both frames coincided when BuildJoint took them, so the bodies are held in the relative pose
// they had then.
std::unique_ptr<btTypedConstraint> FixedJoint::BuildConstraint(btRigidBody& a, btRigidBody& b,
                                                               const btTransform& frameA, const btTransform& frameB) {
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

void HingeJoint::SetAxis(const Vector3& a) {
    _axis = a;
    MarkDirty(false);
}

// Limits and motor can change on the live constraint, so no rebuild is asked for. Before one
// exists the values are just stored, and BuildConstraint reads them.
void HingeJoint::SetLimits(bool use, float min, float max) {
    _useLimits = use;
    _min = min;
    _max = max;
    ApplyMotorAndLimits();
}

void HingeJoint::SetMotor(bool use, float targetVelocityDeg, float force) {
    _useMotor = use;
    _motorTargetVelocity = targetVelocityDeg;
    _motorForce = force;
    ApplyMotorAndLimits();
}

float HingeJoint::Angle() const {
    if (!State() || !State()->constraint) return 0;
    auto* h = static_cast<btHingeConstraint*>(State()->constraint.get());
    return h->getHingeAngle() * math::Rad2Deg;
}

void HingeJoint::ApplyMotorAndLimits() {
    if (!State() || !State()->constraint) return;
    auto* h = static_cast<btHingeConstraint*>(State()->constraint.get());
    if (_useLimits) h->setLimit(_min * math::Deg2Rad, _max * math::Deg2Rad);
    else h->setLimit(1.0f, -1.0f);  // lower above upper: free
    float dt = 0.02f;
    // Bullet wants a largest impulse per step, not a force: 50 over 0.02 s gives 1.
    // BuildConstraint uses the same factor, and the two must stay equal.
    h->enableAngularMotor(_useMotor, _motorTargetVelocity * math::Deg2Rad, _motorForce * dt);
    // A sleeping body would not respond to the new motor or limits until something woke it.
    h->getRigidBodyA().activate();
}

std::unique_ptr<btTypedConstraint> HingeJoint::BuildConstraint(btRigidBody& a, btRigidBody& b,
                                                               const btTransform& frameA, const btTransform& frameB) {
    // Bullet's hinge turns about the frame's Z axis.
    Vector3 axis = Normalized(_axis);
    if (SqrMagnitude(axis) < 1e-8f) axis = Vec3Right;
    Vector3 other = std::fabs(axis.y) < 0.9f ? Vec3Up : Vec3Forward;
    Vector3 x = Normalized(Cross(other, axis));
    // For axis (1,0,0), x is (0,0,-1) and y is (0,1,0), whose cross product is (1,0,0) again.
    btMatrix3x3 zBasis = BasisXY(x, Cross(axis, x));  // Z = X × Y = axis
    btTransform fa = frameA, fb = frameB;
    fa.setBasis(frameA.getBasis() * zBasis);
    fb.setBasis(frameB.getBasis() * zBasis);
    auto h = std::make_unique<btHingeConstraint>(a, b, fa, fb);
    btHingeConstraint* raw = h.get();
    // Set directly on the new hinge, because ApplyMotorAndLimits works through the state's
    // constraint, which BuildJoint fills in after this returns.
    if (_useLimits) raw->setLimit(_min * math::Deg2Rad, _max * math::Deg2Rad);
    else raw->setLimit(1.0f, -1.0f);
    raw->enableAngularMotor(_useMotor, _motorTargetVelocity * math::Deg2Rad, _motorForce * 0.02f);
    return h;
}

}  // namespace eng
