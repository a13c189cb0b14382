#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/PhysicsSettings.h"

namespace eng {

namespace {
PhysicsWorld* g_current = nullptr;
uint64_t g_generations = 0;

struct PairInfo {
    Rigidbody* body = nullptr;
    bool dynamic = false;
    bool trigger = false;
    uint32_t layers = 0;
};

bool InfoOf(const btCollisionObject* o, PairInfo& out) {
    if (o->getUserIndex() == kTagBody) {
        auto* s = static_cast<BodyState*>(o->getUserPointer());
        out.body = s->owner;
        out.dynamic = !s->kinematicInWorld;
        out.layers = s->layerBits;
        return true;
    }
    if (o->getUserIndex() == kTagCollider) {
        auto* s = static_cast<ColliderState*>(o->getUserPointer());
        out.body = s->attached;
        out.trigger = s->trigger;
        out.layers = 1u << s->layer;
        return true;
    }
    return false;
}

// A kinematic body carried in a dynamic body's hierarchy moves with it, so it must never push it:
// a charge stuck to a barrel would otherwise shove its own carrier along, faster every step.
bool CarriedBy(const Rigidbody& kinematic, const Rigidbody& dynamic) {
    const Transform* carrier = &dynamic.transform();
    for (const Transform* t = kinematic.transform().Parent(); t; t = t->Parent())
        if (t == carrier) return true;
    return false;
}

// Pairs worth a narrow phase: something dynamic meets anything, or a trigger meets something
// that has a body; never two parts of one body; and only layers the matrix lets meet.
// Broadphase groups of our objects: static and kinematic solids never pair with each other, and
// the proxy says so without a trip to the owners' state (crowds of animated limbs test many).
constexpr int kStillGroups = btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter;

struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & kStillGroups) && (p1->m_collisionFilterGroup & kStillGroups)) return false;
        PairInfo a, b;
        if (!InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject), a) ||
            !InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject), b))
            return true;
        if (a.body && a.body == b.body) return false;
        if (a.trigger || b.trigger) {
            if (!a.body && !b.body) return false;
        } else if (!a.dynamic && !b.dynamic) {
            return false;
        } else if (a.body && b.body && a.dynamic != b.dynamic &&
                   (a.dynamic ? CarriedBy(*b.body, *a.body) : CarriedBy(*a.body, *b.body))) {
            return false;
        }
        return PhysicsSettings::LayersCollide(a.layers, b.layers);
    }
};

// Child colliders of compound bodies keep their own layers.
bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* c0 = static_cast<Collider*>(s0->getUserPointer());
    auto* c1 = static_cast<Collider*>(s1->getUserPointer());
    if (!c0 || !c1 || !c0->State() || !c1->State()) return true;
    return PhysicsSettings::LayersCollide(1u << c0->State()->layer, 1u << c1->State()->layer);
}

// Friction and bounciness from the two colliders' materials.
bool MaterialCallback(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    Collider* c0 = PhysicsWorld::ColliderOf(w0);
    Collider* c1 = PhysicsWorld::ColliderOf(w1);
    static const PhysicMaterial kDefault;
    const PhysicMaterial& m0 = (c0 && c0->Material()) ? *c0->Material() : kDefault;
    const PhysicMaterial& m1 = (c1 && c1->Material()) ? *c1->Material() : kDefault;
    cp.m_combinedFriction = CombineMaterialValue(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction,
                                                 m1.frictionCombine);
    cp.m_combinedRestitution =
        CombineMaterialValue(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    return true;
}

// Per-second drag as Bullet's per-step damping factor (v *= 1 / (1 + drag * dt) per step).
float DampingFor(float drag) {
    if (drag <= 0) return 0;
    float dt = Time::FixedDeltaTime() > 0 ? Time::FixedDeltaTime() : 0.02f;
    float keep = 1.0f / (1.0f + drag * dt);
    return Clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

bool IsSolid(const ColliderState& cs) { return !cs.trigger && cs.owner->Volume(Vec3One) > 0; }

// Bullet's solver with its working arrays sized up front, so a crowd does not grow them step by step.
struct PooledSolver : btSequentialImpulseConstraintSolver {
    explicit PooledSolver(const PhysicsSettings::Pools& p) {
        m_tmpSolverBodyPool.reserve(p.solverBodies);
        m_tmpSolverContactConstraintPool.reserve(p.solverContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(p.solverContacts);
        m_orderTmpConstraintPool.reserve(p.solverContacts);
        m_orderFrictionConstraintPool.reserve(p.solverContacts);
        m_tmpSolverNonContactConstraintPool.reserve(p.solverJointRows);
        m_orderNonContactConstraintPool.reserve(p.solverJointRows);
        m_tmpConstraintSizesPool.reserve(p.solverJointRows);
    }
};

// The dispatcher's list of live manifolds sized with their pool, and the contact pass's memos
// kept in the same places: a new manifold is appended, a released one's place takes the last.
struct PooledDispatcher : btCollisionDispatcher {
    ManifoldMemos memos;

    PooledDispatcher(btCollisionConfiguration* config, int manifolds) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(manifolds);
        memos.memo.reserve(static_cast<size_t>(manifolds));
        memos.kept.reserve(static_cast<size_t>(manifolds));
    }
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override {
        btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
        Resize();
        memos.kept.back() = 0;
        return m;
    }
    void releaseManifold(btPersistentManifold* m) override {
        const auto at = static_cast<size_t>(m->m_index1a);
        btCollisionDispatcher::releaseManifold(m);
        if (memos.kept.size() != static_cast<size_t>(getNumManifolds()) + 1 || at >= memos.kept.size()) {
            Resize();  // out of step: forget them all
            std::fill(memos.kept.begin(), memos.kept.end(), 0);
            return;
        }
        if (memos.kept.back()) memos.memo[at] = memos.memo.back();
        memos.kept[at] = memos.kept.back();
        memos.memo.pop_back();
        memos.kept.pop_back();
    }
    void clearManifold(btPersistentManifold* m) override {
        if (static_cast<size_t>(m->m_index1a) < memos.kept.size()) memos.kept[static_cast<size_t>(m->m_index1a)] = 0;
        btCollisionDispatcher::clearManifold(m);
    }
    void Resize() {
        memos.memo.resize(static_cast<size_t>(getNumManifolds()));
        memos.kept.resize(static_cast<size_t>(getNumManifolds()));
    }
};

// Grows the pair table to hold `pairs` by adding and removing that many pairs of stand-in
// proxies: its arrays and hash only grow together, on an add, and never shrink.
void ReservePairs(btOverlappingPairCache& cache, int pairs) {
    int n = 2;
    while (n * (n - 1) / 2 < pairs) ++n;
    std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(n));
    for (size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
        proxies[i].m_collisionFilterGroup = -1;
        proxies[i].m_collisionFilterMask = -1;
    }
    auto eachPair = [&](auto&& fn) {
        int done = 0;
        for (size_t i = 0; i < proxies.size(); ++i)
            for (size_t j = i + 1; j < proxies.size() && done < pairs; ++j, ++done) fn(&proxies[i], &proxies[j]);
    };
    eachPair([&](btBroadphaseProxy* a, btBroadphaseProxy* b) { cache.addOverlappingPair(a, b); });
    eachPair([&](btBroadphaseProxy* a, btBroadphaseProxy* b) { cache.removeOverlappingPair(a, b, nullptr); });
}

int IslandOf(const btTypedConstraint& j) {
    const int a = j.getRigidBodyA().getIslandTag();
    return a >= 0 ? a : j.getRigidBodyB().getIslandTag();
}

// Hands each island to the solver with its own joints, batching small islands together as
// Bullet's world does. Bullet finds an island's joints by scanning every joint in the world for
// every island, which grows with the square of a crowd; here each island's joints are one run
// of the sorted list, found by binary search.
struct IslandSolver : btSimulationIslandManager::IslandCallback {
    struct Entry {
        int island;
        btTypedConstraint* joint;
    };
    btAlignedObjectArray<Entry> sorted;
    btAlignedObjectArray<btTypedConstraint*> joints;  // in sorted order, for the solver
    btAlignedObjectArray<btCollisionObject*> batchBodies;
    btAlignedObjectArray<btPersistentManifold*> batchManifolds;
    btAlignedObjectArray<btTypedConstraint*> batchJoints;
    btConstraintSolver* solver = nullptr;
    btContactSolverInfo* info = nullptr;
    btDispatcher* dispatcher = nullptr;
    btIDebugDraw* draw = nullptr;

    // The same order Bullet's own sort gives: the same quicksort comparing the same keys.
    void Sort(const btAlignedObjectArray<btTypedConstraint*>& all) {
        sorted.resize(0);
        for (int i = 0; i < all.size(); ++i) sorted.push_back(Entry{IslandOf(*all[i]), all[i]});
        sorted.quickSort([](const Entry& a, const Entry& b) { return a.island < b.island; });
        joints.resize(0);
        for (int i = 0; i < sorted.size(); ++i) joints.push_back(sorted[i].joint);
        batchBodies.resize(0);
        batchManifolds.resize(0);
        batchJoints.resize(0);
    }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int island) override {
        if (island < 0) {  // islands not split: everything in one go
            solver->solveGroup(bodies, numBodies, manifolds, numManifolds, joints.size() ? &joints[0] : nullptr,
                               joints.size(), *info, draw, dispatcher);
            return;
        }
        int lo = 0, hi = sorted.size();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (sorted[mid].island < island) lo = mid + 1;
            else hi = mid;
        }
        int end = lo;
        while (end < sorted.size() && sorted[end].island == island) ++end;
        btTypedConstraint** first = end > lo ? &joints[lo] : nullptr;
        const int count = end - lo;
        if (info->m_minimumSolverBatchSize <= 1) {
            solver->solveGroup(bodies, numBodies, manifolds, numManifolds, first, count, *info, draw, dispatcher);
            return;
        }
        for (int i = 0; i < numBodies; ++i) batchBodies.push_back(bodies[i]);
        for (int i = 0; i < numManifolds; ++i) batchManifolds.push_back(manifolds[i]);
        for (int i = 0; i < count; ++i) batchJoints.push_back(first[i]);
        if (batchJoints.size() + batchManifolds.size() > info->m_minimumSolverBatchSize) Flush();
    }

    void Flush() {
        solver->solveGroup(batchBodies.size() ? &batchBodies[0] : nullptr, batchBodies.size(),
                           batchManifolds.size() ? &batchManifolds[0] : nullptr, batchManifolds.size(),
                           batchJoints.size() ? &batchJoints[0] : nullptr, batchJoints.size(), *info, draw, dispatcher);
        batchBodies.resize(0);
        batchManifolds.resize(0);
        batchJoints.resize(0);
    }
};

// Bullet's world, leaving sleeping bodies alone: they rest with no velocity, so there is no
// damping to apply and nothing to predict.
struct RestingWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    IslandSolver islands;

    void Reserve(const PhysicsSettings::Pools& p) {
        islands.sorted.reserve(p.solverJointRows);
        islands.joints.reserve(p.solverJointRows);
        islands.batchBodies.reserve(p.solverBodies);
        islands.batchManifolds.reserve(p.contactManifolds);
        islands.batchJoints.reserve(p.solverJointRows);
    }

    // Bullet's own steps, with its island walk replaced by one that is linear in the joints.
    void solveConstraints(btContactSolverInfo& solverInfo) override {
        islands.Sort(m_constraints);
        islands.solver = m_constraintSolver;
        islands.info = &solverInfo;
        islands.dispatcher = getDispatcher();
        islands.draw = getDebugDrawer();
        m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
        m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands);
        islands.Flush();
        m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
    }

    // Each body awake when a step starts is stamped with the step (in userIndex3): only then may
    // the narrow phase touch its manifolds, so the contact pass knows which it can skip.
    const uint64_t* steps = nullptr;
    void predictUnconstraintMotion(btScalar dt) override {
        const int step = static_cast<int>(*steps);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isActive()) continue;
            body->setUserIndex3(step);
            if (body->isStaticOrKinematicObject()) continue;
            body->applyDamping(dt);
            body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
        }
    }
    // Bodies their owner judged settled count as still whatever their jitter, so their island
    // sleeps once everything else in it is still too (and wakes as Bullet wakes islands).
    void updateActivationState(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            const int state = body->getActivationState();
            const bool settled = body->getUserIndex() == kTagBody && body->getUserIndex2() != 0;
            if (settled && state != ISLAND_SLEEPING && state != DISABLE_DEACTIVATION)
                body->setDeactivationTime(std::max(body->getDeactivationTime() + dt, gDeactivationTime + dt));
            else
                body->updateDeactivation(dt);
            if (body->wantsSleeping()) {
                if (body->isStaticOrKinematicObject()) {
                    body->setActivationState(ISLAND_SLEEPING);
                } else {
                    if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
                    if (body->getActivationState() == ISLAND_SLEEPING) {
                        body->setAngularVelocity(btVector3(0, 0, 0));
                        body->setLinearVelocity(btVector3(0, 0, 0));
                    }
                }
            } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
                body->setActivationState(ACTIVE_TAG);
            }
        }
    }
};

btDefaultCollisionConstructionInfo PoolSizes(const PhysicsSettings::Pools& p) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = p.contactManifolds;
    info.m_defaultMaxCollisionAlgorithmPoolSize = p.collisionAlgorithms;
    return info;
}
}  // namespace

PhysicsWorld* PhysicsWorld::Current() { return g_current; }

PhysicsWorld::PhysicsWorld() {
    BulletAllocator::Install();
    _generation = ++g_generations;
    const PhysicsSettings::Pools& pools = PhysicsSettings::Get().pools;
    BulletAllocator::ReserveLarge(pools.largeBlocks);
    _config = std::make_unique<btDefaultCollisionConfiguration>(PoolSizes(pools));
    _dispatcher = std::make_unique<PooledDispatcher>(_config.get(), pools.contactManifolds);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    ReservePairs(*_broadphase->getOverlappingPairCache(), pools.overlappingPairs);  // before our filter
    _solver = std::make_unique<PooledSolver>(pools);
    auto world = std::make_unique<RestingWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    world->Reserve(pools);
    world->steps = &_steps;
    _world = std::move(world);
    _memos = &static_cast<PooledDispatcher*>(_dispatcher.get())->memos;
    _lastSorted.reserve(static_cast<size_t>(pools.contactManifolds));
    _filter = std::make_unique<LayerFilter>();
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    _world->setGravity(ToBt(PhysicsSettings::Get().gravity));
    // Sleeping and static objects keep their boxes; every pose we write updates its own.
    _world->setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
    gContactAddedCallback = &MaterialCallback;
    gDeactivationTime = 1.0f;  // resting bodies sleep after a second, not Bullet's two
    // Contact lists sized for a crowd up front: growing them mid-game allocates in play.
    _pairs.reserve(1024);
    _prevPairs.reserve(1024);
    _staging.reserve(1024);
    _order.reserve(1024);
    _events.reserve(1024);
    _points.reserve(2048);
    _exitPairs.reserve(256);
    g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    for (Joint* j : _joints) DropJoint(*j);
    for (Rigidbody* b : _bodies)
        if (BodyState* s = b->State(); s && s->inWorld) {  // nothing to wake at teardown
            _world->removeRigidBody(s->rb.get());
            s->inWorld = false;
        }
    for (Collider* c : _colliders) {
        ColliderState* cs = c->State();
        if (cs && cs->ownInWorld) _world->removeCollisionObject(cs->own.get());
        if (cs) cs->ownInWorld = false;
    }
    // Components outlive us only at teardown; they must not reach back.
    for (Joint* j : _joints) j->_state.reset();
    for (Rigidbody* b : _bodies) b->_state.reset();
    for (Collider* c : _colliders) c->_state.reset();
    if (g_current == this) g_current = nullptr;
    if (gContactAddedCallback == &MaterialCallback) gContactAddedCallback = nullptr;
    if (gCompoundChildShapePairCallback == &ChildPairFilter) gCompoundChildShapePairCallback = nullptr;
    if (gCompoundCompoundChildShapePairCallback == &ChildPairFilter) gCompoundCompoundChildShapePairCallback = nullptr;
}

// A body, its state, its Bullet body and its transform are heap blocks of their own; over a crowd
// a pass that chases them misses the cache at each, so each is asked for a little before it is
// needed: the body 8 places on, its state 4 on, and what the state points to 2 on.
// Inlined by force: the compiler takes a function that only prefetches for one without effects
// and drops its calls.
[[gnu::always_inline]] inline void PhysicsWorld::FetchAhead(const std::vector<Rigidbody*>& bodies, size_t i) {
    const size_t n = bodies.size();
    if (i + 8 < n) __builtin_prefetch(&bodies[i + 8]->_state);
    if (i + 4 < n)
        if (const BodyState* s = bodies[i + 4]->State()) {
            __builtin_prefetch(s);
            __builtin_prefetch(reinterpret_cast<const char*>(s) + 64);
        }
    if (i + 2 < n)
        if (const BodyState* s = bodies[i + 2]->State()) {
            if (const btRigidBody* rb = s->rb.get()) {
                __builtin_prefetch(&rb->getWorldTransform());
                __builtin_prefetch(&rb->getAngularVelocity());
            }
            if (s->transform) s->transform->Prefetch();
        }
}

int PhysicsWorld::Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// ---- lookups ----

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kTagCollider) return static_cast<ColliderState*>(o->getUserPointer())->owner;
    if (o->getUserIndex() != kTagBody) return nullptr;
    auto* s = static_cast<BodyState*>(o->getUserPointer());
    if (s->compound) {
        if (child >= 0 && child < s->compound->getNumChildShapes())
            return static_cast<Collider*>(s->compound->getChildShape(child)->getUserPointer());
        return s->colliders.empty() ? nullptr : s->colliders.front();
    }
    return s->single;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObjectWrapper* w) {
    if (!w) return nullptr;
    if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    return ColliderOf(w->getCollisionObject(), w->m_index);
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kTagBody) return static_cast<BodyState*>(o->getUserPointer())->owner;
    if (o->getUserIndex() == kTagCollider) return static_cast<ColliderState*>(o->getUserPointer())->attached;
    return nullptr;
}

btTransform PhysicsWorld::ComFrame(const Rigidbody& b, const Vector3& pos, const Quaternion& rot) {
    return ToBt(pos + rot * b._centerOfMass, rot);
}

void PhysicsWorld::ObjectPose(const Rigidbody& b, const btTransform& com, Vector3& pos, Quaternion& rot) {
    rot = NormalizedQ(FromBt(com.getRotation()));
    pos = FromBt(com.getOrigin()) - rot * b._centerOfMass;
}

btTransform PhysicsWorld::ShapeWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    Quaternion r = t.Rotation();
    Vector3 center = c.ShapeCenter() * t.LossyScale();
    return ToBt(t.Position() + r * center, r);
}

// ---- registration ----

void PhysicsWorld::AddBody(Rigidbody& b) {
    ++_structureVersion;
    std::unique_ptr<BodyState> s;
    if (b._parked && b._parked->world == _generation) {
        // Enabled again: the Bullet body it had is rebuilt in place and re-added.
        s = std::move(b._parked);
        s->inWorld = false;
        s->dirty = true;
        s->synced = false;
        s->kinematicInWorld = false;
        s->movePos = s->moveRot = s->moved = false;
        s->single = nullptr;
        s->colliders.clear();
        s->attachedColliders.clear();
        s->joints.clear();
        if (s->rb) s->rb->clearForces();
    } else {
        b._parked.reset();
        s = std::make_unique<BodyState>();
        s->id = _nextId++;
        s->world = _generation;
    }
    s->owner = &b;
    s->transform = &b.transform();
    s->fresh = true;
    s->depth = Depth(b.transform());
    b._state = std::move(s);
    // Parents before children, so a child's write-back sees its parent's new pose.
    auto it = std::upper_bound(_bodies.begin(), _bodies.end(), b._state->depth,
                               [](int d, Rigidbody* o) { return d < o->State()->depth; });
    _bodies.insert(it, &b);
    MarkStructureDirty();
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    BodyState* s = b.State();
    if (!s) return;
    ++_structureVersion;
    DropJointsOf(*s);
    RemoveBodyFromWorld(*s);
    for (Collider* c : s->attachedColliders) {
        c->State()->attached = nullptr;
        c->State()->dirty = true;
    }
    s->attachedColliders.clear();
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), &b), _bodies.end());
    // Joints that named this body wait for it again.
    for (Joint* j : _joints)
        if (j->State()->a == &b || j->State()->b == &b) DropJoint(*j);
    b._parked = std::move(b._state);
    MarkStructureDirty();
}

void PhysicsWorld::AddCollider(Collider& c) {
    ++_structureVersion;
    std::unique_ptr<ColliderState> s;
    if (c._parked && c._parked->world == _generation) {
        // Enabled again: its shape and own object are kept unless its size or scale changed.
        s = std::move(c._parked);
        s->attached = nullptr;
        s->dirty = true;
        s->ownInWorld = false;
        s->receivers = 0;
        s->receiversVersion = 0;
        s->receiversBody = nullptr;
        s->local = btTransform::getIdentity();
    } else {
        c._parked.reset();
        s = std::make_unique<ColliderState>();
        s->chain.reserve(8);  // a limb's parents change length when its bot goes limp and back
        s->id = _nextId++;
        s->world = _generation;
    }
    s->owner = &c;
    s->registered = ++_registrations;
    s->layer = c.gameObject().Layer();
    s->trigger = c.IsTrigger();
    c._state = std::move(s);
    _colliders.push_back(&c);
    MarkStructureDirty();
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderState* cs = c.State();
    if (!cs) return;
    ++_structureVersion;
    if (cs->ownInWorld) {
        WakeTouching(*cs->own);
        _world->removeCollisionObject(cs->own.get());
    }
    cs->ownInWorld = false;
    if (cs->attached && cs->attached->State()) {
        // The body's shape still points at ours: take the body out until it is rebuilt.
        BodyState& bs = *cs->attached->State();
        RemoveBodyFromWorld(bs);
        if (bs.compound && cs->shape) bs.compound->removeChildShape(cs->shape.get());
        if (bs.single == &c) {
            if (!bs.empty) bs.empty = std::make_unique<btEmptyShape>();
            bs.rb->setCollisionShape(bs.empty.get());
            bs.single = nullptr;
        }
        bs.colliders.erase(std::remove(bs.colliders.begin(), bs.colliders.end(), &c), bs.colliders.end());
        bs.dirty = true;
    }
    ForgetPairsOf(&c);
    _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), &c), _colliders.end());
    AttachTo(c, nullptr);
    c._parked = std::move(c._state);
    _dirty = true;
}

void PhysicsWorld::AddJoint(Joint& j) {
    auto s = std::make_unique<JointState>();
    s->owner = &j;
    j._state = std::move(s);
    _joints.push_back(&j);
    _dirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (!j.State()) return;
    DropJoint(j);
    _joints.erase(std::remove(_joints.begin(), _joints.end(), &j), _joints.end());
    j._state.reset();
}

void PhysicsWorld::MarkBodyDirty(Rigidbody& b) {
    if (!b.State()) return;
    b.State()->dirty = true;
    _dirty = true;
}

void PhysicsWorld::MarkColliderDirty(Collider& c) {
    if (!c.State()) {
        if (c._parked) c._parked->shapeDirty = true;  // changed while disabled
        return;
    }
    c.State()->dirty = true;
    c.State()->shapeDirty = true;
    if (c.State()->attached) MarkBodyDirty(*c.State()->attached);
    _dirty = true;
}

void PhysicsWorld::MarkJointDirty(Joint& j, bool newFrames) {
    if (!j.State()) return;
    DropJoint(j);
    if (newFrames) j.State()->framesKnown = false;
    _dirty = true;
}

// ---- building ----

void PhysicsWorld::FlushNow() {
    _dirty = false;
    if (_reresolve) Resolve();
    for (Collider* c : _colliders)
        if (c->State()->dirty || c->State()->shapeDirty) RebuildCollider(*c);
    for (Rigidbody* b : _bodies)
        if (b->State()->dirty) RebuildBody(*b);
    for (Joint* j : _joints)
        if (!j->State()->constraint) BuildJoint(*j);
}

void PhysicsWorld::Resolve() {
    _reresolve = false;
    for (Collider* c : _colliders) {
        ColliderState* cs = c->State();
        Rigidbody* body = nullptr;
        for (Transform* t = &c->transform(); t && !body; t = t->Parent()) {
            Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
            if (rb && rb->State()) body = rb;
        }
        // The parents up to the body (or the root), so a later SetParent is noticed.
        cs->chain.clear();
        if (!body || &body->transform() != &c->transform())
            for (const Transform* t = c->transform().Parent(); t; t = t->Parent()) {
                cs->chain.push_back(t);
                if (body && t == &body->transform()) break;
            }
        if (body == cs->attached) continue;
        if (cs->attached) MarkBodyDirty(*cs->attached);
        AttachTo(*c, body);
        ++_structureVersion;
        cs->dirty = true;
        if (body) MarkBodyDirty(*body);
    }
}

void PhysicsWorld::AttachTo(Collider& c, Rigidbody* body) {
    ColliderState& cs = *c.State();
    if (cs.attached && cs.attached->State()) {
        auto& v = cs.attached->State()->attachedColliders;
        v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    }
    cs.attached = body;
    if (!body) return;
    // Registration order, as the world's own list has it: the compound's child order follows it.
    auto& v = body->State()->attachedColliders;
    auto at = std::upper_bound(v.begin(), v.end(), cs.registered,
                               [](uint64_t r, const Collider* o) { return r < o->State()->registered; });
    v.insert(at, &c);
}

bool PhysicsWorld::ParentsChanged(const Collider& c) {
    const ColliderState& cs = *c.State();
    const Transform* stop = cs.attached ? &cs.attached->transform() : nullptr;
    if (&c.transform() == stop) return false;
    size_t i = 0;
    for (const Transform* t = c.transform().Parent(); t; t = t->Parent()) {
        if (i >= cs.chain.size() || cs.chain[i] != t) return true;
        ++i;
        if (t == stop) return i != cs.chain.size();
    }
    return i != cs.chain.size() || stop;
}

void PhysicsWorld::CheckChanges() {
    // No transform changed parent since the last check: no chain can differ.
    const bool reparented = Transform::ParentingVersion() != _parentingSeen;
    _parentingSeen = Transform::ParentingVersion();
    // Nor, with no scale or layer changed anywhere, any collider's scale or layer.
    const bool rescaled = Transform::ScaleVersion() != _scalesSeen;
    const bool relayered = GameObject::LayerVersion() != _layersSeen;
    _scalesSeen = Transform::ScaleVersion();
    _layersSeen = GameObject::LayerVersion();
    if (!reparented && !rescaled && !relayered) return;
    for (Collider* c : _colliders) {
        ColliderState* cs = c->State();
        // Moved under another body or out of one: belong to the nearest body again.
        if (reparented && !_reresolve && ParentsChanged(*c)) MarkStructureDirty();
        int layer = c->gameObject().Layer();
        if (layer != cs->layer) {
            cs->layer = layer;
            MarkColliderDirty(*c);
            // The pair cache must forget pairs the new layer no longer allows.
            cs->shapeDirty = false;
        }
        if (c->transform().LossyScale() != cs->builtScale) MarkColliderDirty(*c);
    }
    CheckJointScales();
}

void PhysicsWorld::RebuildCollider(Collider& c) {
    ++_structureVersion;
    ColliderState* cs = c.State();
    if (cs->ownInWorld) {
        WakeTouching(*cs->own);
        _world->removeCollisionObject(cs->own.get());
        cs->ownInWorld = false;
    }
    Vector3 scale = c.transform().LossyScale();
    if (cs->shapeDirty || !cs->shape || scale != cs->builtScale) {
        if (cs->attached && cs->attached->State()) {
            BodyState& bs = *cs->attached->State();
            RemoveBodyFromWorld(bs);  // drops its reference to the old shape at rebuild
            if (bs.compound && cs->shape) bs.compound->removeChildShape(cs->shape.get());
            if (bs.single == &c) {
                if (!bs.empty) bs.empty = std::make_unique<btEmptyShape>();
                bs.rb->setCollisionShape(bs.empty.get());
                bs.single = nullptr;
            }
            bs.dirty = true;
        }
        cs->shape = c.BuildShape(scale);
        cs->shape->setUserPointer(&c);
        cs->builtScale = scale;
        cs->shapeDirty = false;
    }
    cs->dirty = false;
    cs->trigger = c.IsTrigger();
    cs->layer = c.gameObject().Layer();
    bool own = !cs->attached || !IsSolid(*cs);
    if (!own) {
        cs->own.reset();
        return;
    }
    if (!cs->own) cs->own = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *cs->own;
    o.setCollisionShape(cs->shape.get());
    o.setUserPointer(cs);
    o.setUserIndex(kTagCollider);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (cs->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= cs->attached ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.forceActivationState(cs->attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const PhysicMaterial* m = c.Material().get();
    o.setFriction(m ? m->dynamicFriction : 0.6f);
    o.setRestitution(m ? m->bounciness : 0.0f);
    o.setWorldTransform(ShapeWorldPose(c));
    cs->lastPos = c.transform().Position();
    cs->lastRot = c.transform().Rotation();
    const int group = cs->trigger ? btBroadphaseProxy::SensorTrigger : btBroadphaseProxy::StaticFilter;
    _world->addCollisionObject(&o, group, btBroadphaseProxy::AllFilter);
    cs->ownInWorld = true;
}

void PhysicsWorld::WakeTouching(const btCollisionObject& o) {
    const int n = _dispatcher->getNumManifolds();
    btPersistentManifold** manifolds = n ? _dispatcher->getInternalManifoldPointer() : nullptr;
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold& m = *manifolds[i];
        const btCollisionObject* other = m.getBody0() == &o ? m.getBody1() : m.getBody1() == &o ? m.getBody0() : nullptr;
        if (!other || m.getNumContacts() == 0 || other->isActive()) continue;
        auto* rb = const_cast<btRigidBody*>(btRigidBody::upcast(other));
        if (!rb || rb->isStaticOrKinematicObject()) continue;
        if (Rigidbody* body = BodyOf(rb)) body->SetSettled(false);  // no longer settled where it lay
        rb->activate(true);
    }
}

void PhysicsWorld::RemoveBodyFromWorld(BodyState& s) {
    if (!s.inWorld) return;
    ++_structureVersion;
    WakeTouching(*s.rb);
    _world->removeRigidBody(s.rb.get());
    s.inWorld = false;
}

void PhysicsWorld::AddBodyToWorld(BodyState& s) {
    if (s.inWorld) return;
    ++_structureVersion;
    const int group = s.kinematicInWorld ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    _world->addRigidBody(s.rb.get(), group, btBroadphaseProxy::AllFilter);
    s.inWorld = true;
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    ++_structureVersion;
    BodyState& s = *b.State();
    Transform& t = b.transform();
    // Keep the simulated pose unless the transform was moved since we last wrote it.
    Vector3 pos = t.Position();
    Quaternion rot = t.Rotation();
    bool hadBody = s.rb != nullptr && !s.fresh;
    s.fresh = false;
    if (hadBody && s.synced && pos == s.lastPos && rot == s.lastRot) ObjectPose(b, s.rb->getCenterOfMassTransform(), pos, rot);
    RemoveBodyFromWorld(s);

    s.colliders.clear();
    for (Collider* c : s.attachedColliders)
        if (IsSolid(*c->State())) s.colliders.push_back(c);
    Quaternion inv = Inverse(rot);
    uint32_t layers = 0;
    struct Part {
        Vector3 pos;
        Quaternion rot;
        float volume;
    };
    Part parts[64];
    size_t n = std::min<size_t>(s.colliders.size(), 64);
    s.colliders.resize(n);
    float total = 0;
    Vector3 weighted(0);
    for (size_t i = 0; i < n; ++i) {
        Collider& c = *s.colliders[i];
        btTransform w = ShapeWorldPose(c);
        parts[i].pos = inv * (FromBt(w.getOrigin()) - pos);
        parts[i].rot = NormalizedQ(inv * c.transform().Rotation());
        parts[i].volume = c.Volume(c.State()->builtScale);
        total += parts[i].volume;
        weighted += parts[i].pos * parts[i].volume;
        layers |= 1u << c.State()->layer;
    }
    if (n == 0) layers = 1u << b.gameObject().Layer();
    Vector3 oldCom = b._centerOfMass;
    b._centerOfMass = total > 0 ? weighted / total : (n ? parts[0].pos : Vector3(0));
    // The same shapes measured from another pose differ in rounding only: keep the centre, and
    // with it the joints built on it (a kinematic switch or a velocity write rebuilds nothing else).
    if (hadBody && Distance(b._centerOfMass, oldCom) < 1e-5f) b._centerOfMass = oldCom;
    const Vector3 com = b._centerOfMass;

    float mass = std::max(b._mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = nullptr;
    s.single = nullptr;
    bool single = n == 1 && std::fabs(parts[0].rot.w) > 1.0f - 1e-6f;
    if (single) {
        s.compound.reset();
        s.single = s.colliders[0];
        shape = s.single->State()->shape.get();
        shape->calculateLocalInertia(mass, inertia);
        s.single->State()->local = btTransform::getIdentity();
    } else if (n > 0) {
        s.compound = std::make_unique<btCompoundShape>(n > 8);
        for (size_t i = 0; i < n; ++i) {
            btTransform local(ToBt(parts[i].rot), ToBt(parts[i].pos - com));
            s.compound->addChildShape(local, s.colliders[i]->State()->shape.get());
            s.colliders[i]->State()->local = local;
            float mi = total > 0 ? mass * parts[i].volume / total : mass / static_cast<float>(n);
            btVector3 ci;
            s.colliders[i]->State()->shape->calculateLocalInertia(mi, ci);
            btMatrix3x3 R(ToBt(parts[i].rot));
            btVector3 r = ToBt(parts[i].pos - com);
            for (int k = 0; k < 3; ++k) {
                float rotated = 0;
                for (int m = 0; m < 3; ++m) rotated += R[k][m] * R[k][m] * ci[m];
                inertia[k] += rotated + mi * (r.length2() - r[k] * r[k]);
            }
        }
        shape = s.compound.get();
    } else {
        s.compound.reset();
        if (!s.empty) s.empty = std::make_unique<btEmptyShape>();
        shape = s.empty.get();
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    s.layerBits = layers;

    bool kinematic = b._isKinematic;
    bool wasKinematic = s.kinematicInWorld;
    if (!s.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        s.rb = std::make_unique<btRigidBody>(info);
    } else {
        s.rb->setCollisionShape(shape);
    }
    btRigidBody& rb = *s.rb;
    rb.setUserPointer(&s);
    rb.setUserIndex(kTagBody);
    rb.setUserIndex2(b._settled ? 1 : 0);
    int flags = (rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setMassProps(0, btVector3(0, 0, 0));
    } else {
        rb.setMassProps(mass, inertia);
    }
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
    rb.setDamping(DampingFor(b._drag), DampingFor(b._angularDrag));
    RigidbodyConstraints k = b._constraints;
    rb.setLinearFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                                 HasFlag(k, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                                 HasFlag(k, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f));
    rb.setAngularFactor(btVector3(HasFlag(k, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                                  HasFlag(k, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                                  HasFlag(k, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f));
    rb.setSleepingThresholds(0.2f, 0.25f);
    rb.setFlags(b._useGravity ? (rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (rb.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    const PhysicMaterial* m = n ? s.colliders[0]->Material().get() : nullptr;
    rb.setFriction(m ? m->dynamicFriction : 0.6f);
    rb.setRestitution(m ? m->bounciness : 0.0f);
    rb.setCenterOfMassTransform(ComFrame(b, pos, rot));

    if (!hadBody || (wasKinematic && !kinematic)) {
        rb.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(b._velocity));
        rb.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : ToBt(b._angularVelocity));
    } else if (!wasKinematic && kinematic) {
        b._velocity = FromBt(rb.getLinearVelocity());
        b._angularVelocity = FromBt(rb.getAngularVelocity());
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    rb.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb.setDeactivationTime(0);
    // A limb handed back to its animation jumps from where it fell to where the clip has it: that
    // jump must not become a speed that kicks whatever it lands beside.
    s.placeKinematic = kinematic && (!hadBody || !wasKinematic);
    s.kinematicInWorld = kinematic;  // the broadphase group follows it when the body goes back in
    AddBodyToWorld(s);
    rb.setGravity(b._useGravity ? _world->getGravity() : btVector3(0, 0, 0));

    t.SetPositionAndRotation(pos, rot);
    s.lastPos = t.Position();
    s.lastRot = t.Rotation();
    s.prevPos = s.curPos = s.lastPos;
    s.prevRot = s.curRot = s.lastRot;
    s.synced = true;
    s.dirty = false;
    if (hadBody && oldCom != com) {
        std::vector<Joint*> touching = s.joints;
        for (Joint* j : touching) DropJoint(*j);
        _dirty = true;
    }
}

// ---- per step ----

void PhysicsWorld::SyncFromTransforms() {
    for (size_t i = 0; i < _bodies.size(); ++i) {
        FetchAhead(_bodies, i);
        Rigidbody* b = _bodies[i];
        BodyState& s = *b->State();
        if (!s.inWorld) continue;
        btRigidBody& rb = *s.rb;
        Transform& t = *s.transform;
        if (s.movePos || s.moveRot) {
            Vector3 p;
            Quaternion r;
            ObjectPose(*b, rb.getCenterOfMassTransform(), p, r);
            if (s.movePos) p = s.movePosTarget;
            if (s.moveRot) r = s.moveRotTarget;
            s.movePos = s.moveRot = false;
            if (s.kinematicInWorld) {
                rb.setWorldTransform(ComFrame(*b, p, r));  // Bullet turns the move into velocity
                s.moved = true;
            } else {
                rb.setCenterOfMassTransform(ComFrame(*b, p, r));
                rb.activate(true);
            }
            continue;
        }
        Vector3 p = t.Position();
        Quaternion r = t.Rotation();
        if (!s.synced || p != s.lastPos || r != s.lastRot) {
            // An interpolated body shows a pose that lags its simulated one. Writing only the
            // rotation (or only the position) must not drag the other part back to that shown
            // pose: the untouched part stays where the simulation has it.
            const bool shown = s.synced && !s.kinematicInWorld && b->_interpolation != RigidbodyInterpolation::None;
            const bool keepPos = shown && p == s.lastPos;
            const bool keepRot = shown && r == s.lastRot;
            if (keepPos || keepRot) {
                Vector3 simPos;
                Quaternion simRot;
                ObjectPose(*b, rb.getCenterOfMassTransform(), simPos, simRot);
                if (keepPos) p = simPos;
                if (keepRot) r = simRot;
            }
            if (s.kinematicInWorld) {
                const btTransform pose = ComFrame(*b, p, r);
                rb.setWorldTransform(pose);
                if (s.placeKinematic) rb.setInterpolationWorldTransform(pose);
                s.placeKinematic = false;
            } else {
                rb.setCenterOfMassTransform(ComFrame(*b, p, r));
                rb.activate(true);
            }
            s.lastPos = t.Position();
            s.lastRot = t.Rotation();
            // The drawn pose blends on toward the simulated one; only the written part jumps.
            if (!keepPos) s.prevPos = s.curPos = p;
            if (!keepRot) s.prevRot = s.curRot = r;
            s.synced = true;
        }
        if (!s.kinematicInWorld) {
            btVector3 w = rb.getAngularVelocity();
            float maxW = b->_maxAngularVelocity;
            if (maxW >= 0 && w.length2() > maxW * maxW) rb.setAngularVelocity(w * (maxW / w.length()));
            s.preStepVelocity = FromBt(rb.getLinearVelocity());
        }
    }
    for (Collider* c : _colliders) {
        ColliderState& cs = *c->State();
        if (!cs.ownInWorld) continue;
        Transform& t = c->transform();
        Vector3 p = t.Position();
        Quaternion r = t.Rotation();
        if (p == cs.lastPos && r == cs.lastRot) continue;
        cs.lastPos = p;
        cs.lastRot = r;
        cs.own->setWorldTransform(ShapeWorldPose(*c));
        _world->updateSingleAabb(cs.own.get());
    }
}

void PhysicsWorld::Simulate(float dt) {
    CheckChanges();
    Flush();
    SyncFromTransforms();
    ApplyDrives(dt);
    _world->stepSimulation(dt, 0, dt);
    WriteBack();
    ++_steps;
}

void PhysicsWorld::WriteBack() {
    for (size_t i = 0; i < _bodies.size(); ++i) {
        FetchAhead(_bodies, i);
        Rigidbody* b = _bodies[i];
        BodyState& s = *b->State();
        if (!s.inWorld) continue;
        btRigidBody& rb = *s.rb;
        if (s.kinematicInWorld && !s.moved) continue;
        if (!s.kinematicInWorld && !rb.isActive()) continue;
        s.moved = false;
        Vector3 p;
        Quaternion r;
        ObjectPose(*b, rb.getCenterOfMassTransform(), p, r);
        Transform& t = *s.transform;
        t.SetPositionAndRotation(p, r);
        s.lastPos = t.Position();
        s.lastRot = t.Rotation();
        s.prevPos = s.curPos;
        s.prevRot = s.curRot;
        s.curPos = s.lastPos;
        s.curRot = s.lastRot;
    }
}

void PhysicsWorld::Interpolate() {
    const ClockState& c = Time::State();
    if (c.fixedDelta <= 0) return;
    float alpha = Clamp(static_cast<float>((c.time - c.fixedTime) / c.fixedDelta), 0.0f, 1.0f);
    for (Rigidbody* b : _bodies) {
        if (b->_interpolation == RigidbodyInterpolation::None) continue;  // without a trip to its state
        BodyState& s = *b->State();
        if (!s.inWorld || s.kinematicInWorld) continue;
        Vector3 p;
        Quaternion r;
        if (b->_interpolation == RigidbodyInterpolation::Interpolate) {
            p = LerpUnclamped(s.prevPos, s.curPos, alpha);
            r = Slerp(s.prevRot, s.curRot, alpha);
        } else {
            p = s.curPos + FromBt(s.rb->getLinearVelocity()) * (alpha * c.fixedDelta);
            r = s.curRot;
        }
        Transform& t = *s.transform;
        t.SetPositionAndRotation(p, r);
        s.lastPos = t.Position();
        s.lastRot = t.Rotation();
    }
}

}  // namespace eng
