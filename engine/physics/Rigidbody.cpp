/*
 * Links the component's fields to the Bullet body held in its BodyState. Setters such as those for
 * mass, drag and constraints store the value and mark the body dirty, and it reaches Bullet when
 * the world flushes. Calls that push the body fetch it through LiveDynamic, which flushes first,
 * so a force sent right after a mass change acts on the updated body. Getters read Bullet while
 * the body is in the world and otherwise fall back to the stored fields or the transform.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
// The Bullet body when it is dynamic and in the world (pending changes applied first).
btRigidBody* LiveDynamic(const Rigidbody& b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || !b.State()) return nullptr;
    // The state is fetched again after the flush, so the checks below see the body as the pending
    // changes left it.
    w->Flush();
    BodyState* s = b.State();
    if (!s->rb || !s->inWorld || s->kinematicInWorld || b.IsKinematic()) return nullptr;
    return s->rb.get();
}
// Unlike LiveDynamic this lets kinematic bodies through, which teleporting and waking need.
btRigidBody* LiveAny(const Rigidbody& b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || !b.State()) return nullptr;
    w->Flush();
    BodyState* s = b.State();
    return s->rb && s->inWorld ? s->rb.get() : nullptr;
}
// Turns an angular acceleration into the torque that causes it. The vector is rotated into body
// axes, where the inertia is diagonal, divided by the inverse inertia and rotated back: with an
// inverse of 0.5, a local 3 becomes 6. An axis with zero inverse inertia cannot be turned, so it
// gives 0 instead of a division by zero.
btVector3 WorldInertiaTimes(const btRigidBody& rb, const btVector3& v) {
    // I_world * v, from the inverse tensor Bullet keeps.
    const btVector3& inv = rb.getInvInertiaDiagLocal();
    btMatrix3x3 R = rb.getWorldTransform().getBasis();
    btVector3 local = R.transpose() * v;
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    return R * local;
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(*this);
}
void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(*this);
}
void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveBody(*this);
}

void Rigidbody::SetMass(float m) {
    _mass = m;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkBodyDirty(*this);
}

void Rigidbody::SetDrag(float d) {
    _drag = d;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkBodyDirty(*this);
}

void Rigidbody::SetAngularDrag(float d) {
    _angularDrag = d;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkBodyDirty(*this);
}

void Rigidbody::SetUseGravity(bool on) {
    _useGravity = on;
    if (!_state || !_state->rb) return;
    btRigidBody& rb = *_state->rb;
    // The flag stops Bullet from giving this body the world's gravity again later, so clearing the
    // gravity vector alone would not be enough.
    rb.setFlags(on ? (rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (rb.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    rb.setGravity(on ? ToBt(Physics::Gravity()) : btVector3(0, 0, 0));
    // A sleeping body is not integrated, so without waking it would hang in place after gravity
    // returns.
    if (on) rb.activate();
}

void Rigidbody::SetSettled(bool on) {
    _settled = on;
    // Mirrored on the Bullet body, which the sleep pass reads without a trip to us.
    if (_state && _state->rb) _state->rb->setUserIndex2(on ? 1 : 0);
}

// The velocities are copied out before the switch because Velocity() and AngularVelocity() answer
// from the fields once _isKinematic is set. If the body is still kinematic in the world, as when
// switched off and on again before a flush, the fields are left as they stand.
void Rigidbody::SetKinematic(bool on) {
    if (on == _isKinematic) return;
    if (on) {
        // Keep the velocity readable while kinematic.
        if (_state && _state->rb && _state->inWorld && !_state->kinematicInWorld) {
            _velocity = FromBt(_state->rb->getLinearVelocity());
            _angularVelocity = FromBt(_state->rb->getAngularVelocity());
        }
    }
    _isKinematic = on;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkBodyDirty(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    _constraints = c;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkBodyDirty(*this);
}

void Rigidbody::SetFreezeRotation(bool on) {
    // All three rotation bits are cleared first and the position bits survive: 18 (position X,
    // rotation X) becomes 2 when off and 114 when on.
    int bits = static_cast<int>(_constraints) & ~static_cast<int>(RigidbodyConstraints::FreezeRotation);
    if (on) bits |= static_cast<int>(RigidbodyConstraints::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints>(bits));
}

// Reads without flushing. The field answers as soon as kinematic is requested, even if Bullet has
// not been told yet.
Vector3 Rigidbody::Velocity() const {
    if (_isKinematic || !_state || !_state->rb || !_state->inWorld || _state->kinematicInWorld) return _velocity;
    return FromBt(_state->rb->getLinearVelocity());
}

// The field is written first, so the value is kept even when there is no live dynamic body to
// receive it. A zero velocity does not wake a sleeping body.
void Rigidbody::SetVelocity(const Vector3& v) {
    _velocity = v;
    if (btRigidBody* rb = LiveDynamic(*this)) {
        rb->setLinearVelocity(ToBt(v));
        if (SqrMagnitude(v) > 0) rb->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (_isKinematic || !_state || !_state->rb || !_state->inWorld || _state->kinematicInWorld) return _angularVelocity;
    return FromBt(_state->rb->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    _angularVelocity = w;
    if (btRigidBody* rb = LiveDynamic(*this)) {
        rb->setAngularVelocity(ToBt(w));
        if (SqrMagnitude(w) > 0) rb->activate(true);
    }
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (_state && _state->rb && _state->inWorld) {
        // The pose read once: the same sum as Position() + Rotation() * centre of mass.
        Vector3 p;
        Quaternion r;
        PhysicsWorld::ObjectPose(*this, _state->rb->getCenterOfMassTransform(), p, r);
        return p + r * _centerOfMass;
    }
    return transform().Position() + transform().Rotation() * _centerOfMass;
}

// Adds the spin's share, angular velocity cross the arm from the centre of mass. A body at rest
// turning at (0, 0, 2) moves a point 3 along x from its centre at (0, 6, 0).
Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
    return Velocity() + Cross(AngularVelocity(), p - WorldCenterOfMass());
}

Vector3 Rigidbody::Position() const {
    if (_state && _state->rb && _state->inWorld) {
        Vector3 p;
        Quaternion r;
        PhysicsWorld::ObjectPose(*this, _state->rb->getCenterOfMassTransform(), p, r);
        return p;
    }
    return transform().Position();
}

Quaternion Rigidbody::Rotation() const {
    if (_state && _state->rb && _state->inWorld) return NormalizedQ(FromBt(_state->rb->getOrientation()));
    return transform().Rotation();
}

namespace {
// Moves the transform and the Bullet body together. Bullet places a body by its centre of mass,
// hence ComFrame, and the bounds are refreshed at once so the broadphase does not keep the old
// place.
void Teleport(Rigidbody& b, const Vector3& p, const Quaternion& r) {
    Transform& t = b.transform();
    t.SetPositionAndRotation(p, r);
    BodyState* s = b.State();
    btRigidBody* rb = LiveAny(b);
    if (!s || !rb) return;
    rb->setCenterOfMassTransform(PhysicsWorld::ComFrame(b, p, r));
    PhysicsWorld::Current()->bullet().updateSingleAabb(rb);
    if (!s->kinematicInWorld) rb->activate(true);
    // Every stored pose is set to the new one, so none still holds the place before the jump. The
    // values are read back from the transform, to match what it reports.
    s->lastPos = t.Position();
    s->lastRot = t.Rotation();
    s->prevPos = s->curPos = s->lastPos;
    s->prevRot = s->curRot = s->lastRot;
}
}  // namespace

void Rigidbody::SetPosition(const Vector3& p) { Teleport(*this, p, Rotation()); }
void Rigidbody::SetRotation(const Quaternion& r) { Teleport(*this, Position(), r); }

// With a state the target is only recorded, and a second call before it is used replaces the
// first. Without one the transform moves at once.
void Rigidbody::MovePosition(const Vector3& p) {
    if (!_state) {
        transform().SetPosition(p);
        return;
    }
    _state->movePos = true;
    _state->movePosTarget = p;
}

void Rigidbody::MoveRotation(const Quaternion& r) {
    if (!_state) {
        transform().SetRotation(r);
        return;
    }
    _state->moveRot = true;
    _state->moveRotTarget = NormalizedQ(r);
}

// Bullet divides by mass, so the two mass-independent modes multiply by it first: an acceleration
// of 5 on a mass of 2 is applied as a force of 10. A zero vector returns early and leaves a
// sleeping body asleep.
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    btRigidBody* rb = LiveDynamic(*this);
    if (!rb || SqrMagnitude(f) == 0) return;
    float mass = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(ToBt(f)); break;
        case ForceMode::Acceleration: rb->applyCentralForce(ToBt(f * mass)); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(ToBt(f)); break;
        case ForceMode::VelocityChange: rb->applyCentralImpulse(ToBt(f * mass)); break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) { AddForce(Rotation() * f, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& position, ForceMode mode) {
    btRigidBody* rb = LiveDynamic(*this);
    if (!rb || SqrMagnitude(f) == 0) return;
    float mass = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
    // Bullet wants the arm from the centre of mass in world axes, not the world point itself; the
    // longer the arm across the force, the more spin it adds.
    btVector3 rel = ToBt(position) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: rb->applyForce(ToBt(f), rel); break;
        case ForceMode::Acceleration: rb->applyForce(ToBt(f * mass), rel); break;
        case ForceMode::Impulse: rb->applyImpulse(ToBt(f), rel); break;
        case ForceMode::VelocityChange: rb->applyImpulse(ToBt(f * mass), rel); break;
    }
    rb->activate(true);
}

// Acceleration and VelocityChange are scaled by the inertia tensor, not the mass, so the given
// vector is the change in spin.
void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    btRigidBody* rb = LiveDynamic(*this);
    if (!rb || SqrMagnitude(t) == 0) return;
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(ToBt(t)); break;
        case ForceMode::Acceleration: rb->applyTorque(WorldInertiaTimes(*rb, ToBt(t))); break;
        case ForceMode::Impulse: rb->applyTorqueImpulse(ToBt(t)); break;
        case ForceMode::VelocityChange: rb->applyTorqueImpulse(WorldInertiaTimes(*rb, ToBt(t))); break;
    }
    rb->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) { AddTorque(Rotation() * t, mode); }

// Strength depends on the distance to the real position, while direction is taken from the lowered
// one. With force 100, radius 10 and distance 4, the falloff is 0.6 and the push is 60.
void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!LiveDynamic(*this)) return;
    Vector3 com = WorldCenterOfMass();
    float dist = Distance(com, position);
    float falloff = 1.0f;
    if (radius > 0) {
        if (dist > radius) return;
        falloff = 1.0f - dist / radius;
    }
    Vector3 from = position - Vec3Up * upwardsModifier;
    Vector3 dir = Normalized(com - from);
    // A centre of mass exactly on the lowered point gives no direction, so the push goes straight
    // up.
    if (SqrMagnitude(dir) == 0) dir = Vec3Up;
    AddForce(dir * (force * falloff), mode);
}

// Bodies outside the world and kinematic ones in it report awake.
bool Rigidbody::IsSleeping() const {
    if (!_state || !_state->rb || !_state->inWorld || _state->kinematicInWorld) return false;
    return !_state->rb->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = LiveAny(*this)) rb->activate(true);
}

// Velocities are zeroed before the state changes, so the body does not resume its old motion when
// something wakes it.
void Rigidbody::Sleep() {
    btRigidBody* rb = LiveDynamic(*this);
    if (!rb) return;
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

}  // namespace eng
