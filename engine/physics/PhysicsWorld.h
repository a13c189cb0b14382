#pragma once
// The Bullet world behind the physics components (engine side; game code uses Physics,
// Rigidbody, the colliders and joints). One live world at a time.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quat(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& r) { return btTransform(ToBt(r), ToBt(p)); }

// Tags in btCollisionObject::userIndex telling what userPointer holds.
enum : int { kTagBody = 1, kTagCollider = 2 };

// What the contact pass found for the manifold at one place of the dispatcher's list. A resting
// pile's thousands of manifolds are far more memory than their bodies, so while neither object
// went through a step awake (when the narrow phase may rewrite the manifold) the pass reads this
// instead of the manifold. The dispatcher keeps the list in step with its own: a manifold moved
// takes its memo along; one made or cleared starts unknown.
struct ManifoldMemo {
    const btPersistentManifold* manifold = nullptr;  // null: read it afresh
    const btCollisionObject* o0 = nullptr;
    const btCollisionObject* o1 = nullptr;
    Collider* a = nullptr;  // in key order
    Collider* b = nullptr;
    uint64_t key = 0;
    uint32_t epoch = 0;    // the structure it was read under
    int32_t step = 0;      // the step it was read after
    bool touching = false;  // followed, with a point close enough
    bool swap = false;
    bool trigger = false;
    bool watched0 = false;  // the object's awake steps are stamped (see RestingWorld)
    bool watched1 = false;
};
// The memos in the dispatcher's order, and which of them were kept (a sleeping pair's): an awake
// crowd's pass looks only at the flags, never at the memos.
struct ManifoldMemos {
    std::vector<ManifoldMemo> memo;
    std::vector<uint8_t> kept;
};

struct BodyState {
    // What every step reads comes first, together: crowds walk these states in each pass.
    Rigidbody* owner = nullptr;
    Transform* transform = nullptr;  // the owner's, kept so per-step passes skip a trip through its object
    std::unique_ptr<btRigidBody> rb;
    bool inWorld = false;
    bool kinematicInWorld = false;
    bool placeKinematic = false;  // just turned kinematic: its next pose is a placement, not a sweep
    bool synced = false;
    // Kinematic move requested for the next step.
    bool movePos = false, moveRot = false, moved = false;
    bool dirty = true;
    // Pose bookkeeping: what we last wrote to (or read from) the transform.
    Vector3 lastPos{0, 0, 0};
    Quaternion lastRot = Quat(0, 0, 0, 1);
    // Interpolation: the two latest simulated poses.
    Vector3 prevPos{0, 0, 0}, curPos{0, 0, 0};
    Quaternion prevRot = Quat(0, 0, 0, 1), curRot = Quat(0, 0, 0, 1);
    Vector3 preStepVelocity{0, 0, 0};
    Vector3 movePosTarget{0, 0, 0};
    Quaternion moveRotTarget = Quat(0, 0, 0, 1);

    uint32_t id = 0;
    uint64_t world = 0;  // the world generation that built it
    bool fresh = true;   // not simulated since it was (re)registered
    int depth = 0;
    std::unique_ptr<btCompoundShape> compound;  // when the body has more than one shape or a rotated one
    std::unique_ptr<btEmptyShape> empty;        // a body without colliders
    Collider* single = nullptr;                 // the only collider, when not compound
    std::vector<Collider*> colliders;           // solid colliders, in compound child order
    std::vector<Collider*> attachedColliders;   // every collider belonging to it, in registration order
    uint32_t layerBits = 0;
    std::vector<Joint*> joints;  // built joints touching this body
};

struct ColliderState {
    Collider* owner = nullptr;
    uint32_t id = 0;
    uint64_t world = 0;  // the world generation that built it
    uint64_t registered = 0;  // registration order, kept in each body's list of its colliders
    std::unique_ptr<btCollisionShape> shape;
    Vector3 builtScale{1, 1, 1};
    bool shapeDirty = true;
    bool dirty = true;
    Rigidbody* attached = nullptr;
    std::unique_ptr<btCollisionObject> own;  // static colliders and triggers have an object of their own
    bool ownInWorld = false;
    int layer = 0;
    bool trigger = false;
    Vector3 lastPos{0, 0, 0};
    Quaternion lastRot = Quat(0, 0, 0, 1);
    // The contact handlers of the components on its object and its body's object (kWants* bits,
    // cached until any object's components change).
    uint8_t receivers = 0;
    uint64_t receiversVersion = 0;        // the components version they were read at
    const Rigidbody* receiversBody = nullptr;  // and the body they were read with
    // The transforms from the collider's parent up to its body's (or to the root when static).
    std::vector<const Transform*> chain;
    // Shape pose relative to its body's centre-of-mass frame.
    btTransform local = btTransform::getIdentity();
};

struct JointState {
    Joint* owner = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
    // The Bullet bodies the constraint holds (none for B when tied to the world), so the drive
    // pass reaches them without a trip through the components and their states.
    btRigidBody* bodyA = nullptr;
    btRigidBody* bodyB = nullptr;
    bool framesKnown = false;
    btTransform frameA = btTransform::getIdentity();  // in A's object space
    btTransform frameB = btTransform::getIdentity();  // in B's object space (world space when none)
    Vector3 scaleA{1, 1, 1}, scaleB{1, 1, 1};  // the bodies' lossy scales the frames were taken at
    Vector3 comA{0, 0, 0}, comB{0, 0, 0};
    // The drive as last applied, so bodies asleep under it are left asleep.
    bool driven = false;
    Quaternion drivenTarget = Quat(0, 0, 0, 1);
    float drivenSpring = 0, drivenDamper = 0;
};

class PhysicsWorld {
public:
    // A touching point seen from A's side (the colliders are the pair's).
    struct PairPoint {
        Vector3 point{0, 0, 0};
        Vector3 normal{0, 0, 0};
        float separation = 0;
    };
    // Contacts of one step, one entry per collider pair, sorted by key. Points and impulse are
    // read from the manifolds only for pairs that get an event.
    struct Pair {
        uint64_t key = 0;
        Collider* a = nullptr;  // lower id
        Collider* b = nullptr;
        bool trigger = false;
        bool active = true;  // false while both sides sleep
        Vector3 impulseOnA{0, 0, 0};
        int count = 0;
        uint32_t firstManifold = 0;  // the pair's entries in the step's sorted manifold list
        uint32_t manifolds = 0;
        uint32_t pointsAt = 0;  // its first point in the step's point list
    };

    enum class EventKind : uint8_t { Enter, Stay, Exit };

    PhysicsWorld();
    ~PhysicsWorld();
    static PhysicsWorld* Current();

    btDiscreteDynamicsWorld& bullet() { return *_world; }

    // Registration (components call these from their enabling and disabling steps).
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void MarkBodyDirty(Rigidbody& b);
    void MarkColliderDirty(Collider& c);
    void MarkJointDirty(Joint& j, bool newFrames = true);
    void MarkStructureDirty() { _reresolve = true; _dirty = true; }

    // Frame-loop steps.
    void Simulate(float dt);
    void ProcessContacts();
    void Interpolate();
    // Applies pending structural changes (called before queries and steps).
    void Flush() {
        if (_dirty) FlushNow();
    }
    // Reads every body's and static collider's pose from its transform now.
    void SyncFromTransforms();

    const std::vector<Rigidbody*>& Bodies() const { return _bodies; }
    const std::vector<Collider*>& Colliders() const { return _colliders; }

    // Lookups from Bullet objects.
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    static Collider* ColliderOf(const btCollisionObjectWrapper* w);
    static Rigidbody* BodyOf(const btCollisionObject* o);

    // Pose of a body's centre-of-mass frame from its object pose, and back.
    static btTransform ComFrame(const Rigidbody& b, const Vector3& pos, const Quaternion& rot);
    static void ObjectPose(const Rigidbody& b, const btTransform& com, Vector3& pos, Quaternion& rot);
    // World pose of a collider's shape.
    static btTransform ShapeWorldPose(const Collider& c);

    uint64_t StepCount() const { return _steps; }

private:
    void FlushNow();
    void Resolve();
    void CheckChanges();
    void CheckJointScales();  // a rescaled body's joints move their anchors with it
    static bool ParentsChanged(const Collider& c);
    // Who a collider belongs to, kept in both the collider's state and its body's list.
    static void AttachTo(Collider& c, Rigidbody* body);
    void RebuildCollider(Collider& c);
    void RebuildBody(Rigidbody& b);
    void RemoveBodyFromWorld(BodyState& s);
    void AddBodyToWorld(BodyState& s);
    void BuildJoint(Joint& j);
    void DropJoint(Joint& j);
    void DropJointsOf(BodyState& s);
    void ApplyDrives(float dt);
    void WriteBack();
    void Deliver();
    void DeliverSide(Collider& self, Collider& other, const Pair& p, bool flip, EventKind kind);
    Vector3 VelocityOf(const Collider& c) const;
    // The contact handlers (kWants* bits) of the components on the collider's and its body's objects.
    uint8_t Receivers(Collider& c) const;
    void ForgetPairsOf(const Collider* c);
    static int Depth(const Transform& t);
    // Sleeping bodies touching an object about to leave the world wake, or they would hang
    // where it held them up.
    void WakeTouching(const btCollisionObject& o);
    // Asks the cache for the blocks of the bodies a per-body pass reaches a few places on.
    static void FetchAhead(const std::vector<Rigidbody*>& bodies, size_t i);
    static void FetchAhead(const std::vector<Joint*>& joints, size_t i);

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;

    std::vector<Rigidbody*> _bodies;   // parents before children (write-back order)
    std::vector<Collider*> _colliders; // registration order
    std::vector<Joint*> _joints;
    uint32_t _nextId = 1;
    uint64_t _registrations = 0;
    uint64_t _generation = 0;
    bool _dirty = false;
    bool _reresolve = false;
    uint64_t _steps = 0;

private:
    // A touching manifold found while gathering; its points are read once the order is known.
    struct Touching {
        Collider* a = nullptr;
        Collider* b = nullptr;
        int manifold = 0;
        bool swap = false;
        bool trigger = false;
        bool active = false;
    };
    std::vector<Pair> _pairs, _prevPairs;
    std::vector<Touching> _staging;
    ManifoldMemos* _memos = nullptr;  // the dispatcher's, one per manifold
    // Moves on whenever a collider or body enters, leaves or is rebuilt, or a collider changes
    // body: with the components version and the retirements it dates the memos.
    uint64_t _structureVersion = 0;
    // The last step's touching manifolds, sorted: sorting thousands of entries costs more than
    // checking they are the same.
    std::vector<std::pair<uint64_t, uint32_t>> _lastSorted;
    std::vector<std::pair<uint64_t, uint32_t>> _order;  // key, index into _staging
    std::vector<PairPoint> _points;                      // of the pairs with events this step
    void ReadPoints(Pair& p);
    struct PendingEvent {
        EventKind kind;
        uint32_t pairIndex;   // into _pairs (enter, stay) or _exitPairs (exit)
        Ref<Collider> a, b;
    };
    std::vector<PendingEvent> _events;
    std::vector<Pair> _exitPairs;
    bool _delivering = false;
    uint64_t _parentingSeen = 0;  // the parenting version colliders' parent chains were last checked at
    uint64_t _scalesSeen = 0;     // and the scale and layer versions their scales and layers were
    uint64_t _layersSeen = 0;
};

}  // namespace eng
