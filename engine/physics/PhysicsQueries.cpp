// Scene queries on Bullet's collision world, filtered per collider by layer and trigger rule.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
constexpr float kLongestRay = 10000.0f;  // "infinite" rays stop here (keeps Bullet's fractions precise)

// Filtering has two stages: AcceptObject rejects whole Bullet objects early, then Accept judges
// the collider that was really hit. The second is needed because a body can pass on the strength
// of one collider's layer while another of its colliders is hit.
struct QueryFilter {
    uint32_t mask;
    bool triggers;
    QueryFilter(int layerMask, QueryTriggerInteraction q)
        : mask(static_cast<uint32_t>(layerMask)),
          triggers(q == QueryTriggerInteraction::Collide ||
                   (q == QueryTriggerInteraction::UseGlobal && PhysicsSettings::Get().queriesHitTriggers)) {}
    // The mask has one bit per layer, so a mask of 5 (binary 101) lets layers 0 and 2 through.
    // Colliders that have no state or are no longer alive are refused.
    bool Accept(const Collider* c) const {
        if (!c || !c->State() || !c->Alive()) return false;
        if (!(mask & (1u << c->State()->layer))) return false;
        return triggers || !c->State()->trigger;
    }
    // Cheap test per Bullet object, before its shapes are looked at.
    bool AcceptObject(const btCollisionObject* o) const {
        // The user index tells what the user pointer refers to, so it must be checked before the
        // cast. Objects with neither tag are ignored.
        if (o->getUserIndex() == kTagBody) return (static_cast<BodyState*>(o->getUserPointer())->layerBits & mask) != 0;
        if (o->getUserIndex() == kTagCollider) return Accept(static_cast<ColliderState*>(o->getUserPointer())->owner);
        return false;
    }
};

void FillHit(RaycastHit& h, Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    h.point = FromBt(point);
    h.normal = Normalized(FromBt(normal));
    h.distance = distance;
    h.collider = c;
    h.rigidbody = c->AttachedRigidbody();
    // The body's transform when the collider is part of a body; the collider has its own field.
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &c->transform();
}

// Bullet says with each hit whether the normal is already in world space; if not, the object's
// rotation is applied.
btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    return inWorld ? n : o->getWorldTransform().getBasis() * n;
}

// For a compound shape Bullet puts the child's index in m_triangleIndex when the child supplies no
// shape info of its own. With no info at all, -1 is passed on.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

struct ClosestRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    float length;
    RaycastHit* out;
    bool found = false;
    ClosestRay(const QueryFilter& f, const btVector3& a, const btVector3& b, float len, RaycastHit* h)
        : filter(f), from(a), to(b), length(len), out(h) {}
    // Replaces Bullet's default group and mask test, so the query's own filter decides here.
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.AcceptObject(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        // Returning the unchanged fraction lets the ray pass through a refused collider as if it
        // were not there.
        if (!filter.Accept(c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        found = true;
        if (out)
            FillHit(*out, c, from.lerp(to, r.m_hitFraction), WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld),
                    r.m_hitFraction * length);
        // The returned fraction shortens the ray: on a 50 unit ray a hit at 0.2 is 10 units away,
        // and anything farther is then refused.
        return r.m_hitFraction;
    }
};

struct AllRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    float length;
    RaycastHit* buffer;
    int capacity;
    int count = 0;
    AllRay(const QueryFilter& f, const btVector3& a, const btVector3& b, float len, RaycastHit* buf, int cap)
        : filter(f), from(a), to(b), length(len), buffer(buf), capacity(cap) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.AcceptObject(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    // Hits are stored in the order Bullet reports them, not by distance. Once the buffer is full,
    // new colliders are dropped, but those already held can still be replaced by a nearer hit.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
        if (!filter.Accept(c)) return m_closestHitFraction;
        float d = r.m_hitFraction * length;
        // One hit per collider (a mesh reports each triangle it crosses): keep the nearest.
        for (int i = 0; i < count; ++i)
            if (buffer[i].collider == c) {
                if (d < buffer[i].distance)
                    FillHit(buffer[i], c, from.lerp(to, r.m_hitFraction),
                            WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld), d);
                return m_closestHitFraction;
            }
        if (count < capacity)
            FillHit(buffer[count++], c, from.lerp(to, r.m_hitFraction),
                    WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld), d);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // stays 1: every object is reported
    }
};

struct OverlapCollect : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* self;
    Collider** buffer;
    int capacity;
    int count = 0;
    OverlapCollect(const QueryFilter& f, const btCollisionObject* me, Collider** buf, int cap)
        : filter(f), self(me), buffer(buf), capacity(cap) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.AcceptObject(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet may pass the probe as either of the two objects, so the other one is picked by
        // comparison.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        Collider* c = PhysicsWorld::ColliderOf(other);
        if (!filter.Accept(c)) return 0;
        // Two shapes can touch at several points, each reported separately; the collider is stored
        // once.
        for (int i = 0; i < count; ++i)
            if (buffer[i] == c) return 0;
        if (count < capacity) buffer[count++] = c;
        return 0;
    }
};

// Places a temporary object with the given shape at the pose, without adding it to the world, and
// gathers the colliders it touches. The count returned does not exceed capacity, so a full buffer
// may mean there were more.
int Overlap(btCollisionShape& shape, const btTransform& pose, Collider** buffer, int capacity, const QueryFilter& f) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w || capacity <= 0 || !buffer) return 0;
    // Pending changes are applied first, so that the query sees the current bodies and shapes.
    w->Flush();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollect cb(f, &probe, buffer, capacity);
    w->bullet().contactTest(&probe, cb);
    return cb.count;
}

bool PrepareRay(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from, btVector3& to,
                float& length) {
    Vector3 dir = Normalized(direction);
    // Written as a negated comparison so that a NaN distance is refused as well as zero and
    // negative ones.
    if (SqrMagnitude(dir) == 0 || !(maxDistance > 0)) return false;
    // The direction need not be unit length: (0,0,5) with an infinite distance gives a segment of
    // 10000 units along Z. Hit fractions are multiplied by this length to get distances.
    length = std::min(maxDistance, kLongestRay);
    from = ToBt(origin);
    to = ToBt(origin + dir * length);
    return true;
}

// Works in two modes. For the nearest hit, slot 0 is overwritten by closer ones and the sweep
// shortens; for every hit, the fraction stays put and one entry is kept per collider. Colliders in
// the skip list are passed over in both.
struct SweepCollect : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    float length;
    bool all;
    RaycastHit* buffer;
    int capacity;
    int count = 0;
    Collider* const* skip;
    int skipCount;
    SweepCollect(const QueryFilter& f, float len, bool everyHit, RaycastHit* buf, int cap, Collider* const* sk, int skn)
        : filter(f), length(len), all(everyHit), buffer(buf), capacity(cap), skip(sk), skipCount(skn) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return filter.AcceptObject(static_cast<const btCollisionObject*>(p->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
        if (!filter.Accept(c)) return m_closestHitFraction;
        for (int i = 0; i < skipCount; ++i)
            if (skip[i] == c) return m_closestHitFraction;
        float d = r.m_hitFraction * length;
        btVector3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld);
        if (!all) {
            if (count && d >= buffer[0].distance) return m_closestHitFraction;
            // Despite its name, m_hitPointLocal is in world space for convex sweeps, so it needs
            // no transform.
            FillHit(buffer[0], c, r.m_hitPointLocal, n, d);
            count = 1;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
        for (int i = 0; i < count; ++i)
            if (buffer[i].collider == c) {
                if (d < buffer[i].distance) FillHit(buffer[i], c, r.m_hitPointLocal, n, d);
                return m_closestHitFraction;
            }
        if (count < capacity) FillHit(buffer[count++], c, r.m_hitPointLocal, n, d);
        return m_closestHitFraction;
    }
};

// Colliders overlapping the sphere at its start are found first and left out of the sweep. With
// all set they are reported ahead of the swept hits, at distance 0; otherwise they are ignored.
int Sweep(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* buffer, int capacity,
          float maxDistance, int layerMask, QueryTriggerInteraction q, bool all) {
    PhysicsWorld* w = PhysicsWorld::Current();
    btVector3 from, to;
    float length;
    if (!w || !buffer || capacity <= 0 || radius <= 0 || !PrepareRay(origin, direction, maxDistance, from, to, length))
        return 0;
    w->Flush();
    QueryFilter f(layerMask, q);
    // What the sphere already overlaps at the start is not swept against.
    constexpr int kStartMax = 64;
    Collider* start[kStartMax];
    btSphereShape sphere(radius);
    int startCount = Overlap(sphere, btTransform(btQuaternion::getIdentity(), from), start, kStartMax, f);
    int count = 0;
    if (all) {
        Vector3 back = -Normalized(direction);
        for (int i = 0; i < startCount && count < capacity; ++i) {
            RaycastHit& h = buffer[count++];
            // A starting overlap has no contact point of its own, so it gets the zero vector as
            // point and the reversed direction as normal.
            FillHit(h, start[i], btVector3(0, 0, 0), ToBt(back), 0.0f);
            h.point = Vector3(0);
        }
    }
    // Swept hits go after the starting overlaps, in whatever room is left, which is why both
    // counts are added at the end. With 2 overlaps and a capacity of 8, the collector gets 6 slots
    // starting at buffer[2].
    SweepCollect cb(f, length, all, buffer + count, capacity - count, start, startCount);
    if (capacity - count > 0)
        w->bullet().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), cb);
    return count + cb.count;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    btVector3 from, to;
    float length;
    if (!w || !PrepareRay(origin, direction, maxDistance, from, to, length)) return false;
    w->Flush();
    RaycastHit h;
    ClosestRay cb(QueryFilter(layerMask, q), from, to, length, &h);
    w->bullet().rayTest(from, to, cb);
    // The caller's hit is written only on success, so a miss leaves its old contents alone.
    if (cb.found) hit = h;
    return cb.found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit h;
    return Raycast(origin, direction, h, maxDistance, layerMask, q);
}

bool Physics::Linecast(const Vector3& from, const Vector3& to, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction q) {
    // The difference is normalised later, and its length serves as the range. Two equal points
    // leave no direction and give false, and the 10000 unit cap applies here too.
    return Raycast(from, to - from, hit, Distance(from, to), layerMask, q);
}

// Returns one hit per collider, in no particular order, so a caller that needs the nearest first
// must sort the buffer.
int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, RaycastHit* buffer, int capacity,
                        float maxDistance, int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld* w = PhysicsWorld::Current();
    btVector3 from, to;
    float length;
    if (!w || !buffer || capacity <= 0 || !PrepareRay(origin, direction, maxDistance, from, to, length)) return 0;
    w->Flush();
    AllRay cb(QueryFilter(layerMask, q), from, to, length, buffer, capacity);
    w->bullet().rayTest(from, to, cb);
    return cb.count;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    RaycastHit h;
    // Capacity 1 and all = false ask for the nearest swept hit, so a collider the sphere starts
    // inside is not returned; SphereCastAll does report it.
    if (Sweep(origin, radius, direction, &h, 1, maxDistance, layerMask, q, false) == 0) return false;
    hit = h;
    return true;
}

int Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* buffer,
                           int capacity, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Sweep(origin, radius, direction, buffer, capacity, maxDistance, layerMask, q, true);
}

int Physics::OverlapSphere(const Vector3& center, float radius, Collider** buffer, int capacity, int layerMask,
                           QueryTriggerInteraction q) {
    if (!(radius > 0)) return 0;
    btSphereShape sphere(radius);
    return Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), buffer, capacity,
                   QueryFilter(layerMask, q));
}

int Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents, Collider** buffer, int capacity,
                        const Quaternion& orientation, int layerMask, QueryTriggerInteraction q) {
    // Negative extents are made positive, and flat ones get a small thickness so the box keeps a
    // volume.
    Vector3 half = glm::max(glm::abs(halfExtents), Vector3(1e-4f));
    btBoxShape box(ToBt(half));
    // The margin is kept small against thin boxes: a smallest half extent of 0.1 gives 0.02, while
    // 0.2 or more gives 0.04.
    box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return Overlap(box, ToBt(center, NormalizedQ(orientation)), buffer, capacity, QueryFilter(layerMask, q));
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction q) {
    // One slot is enough, since a single accepted collider already answers the question.
    Collider* one = nullptr;
    return OverlapSphere(center, radius, &one, 1, layerMask, q) > 0;
}

// The field of view is vertical, and the camera looks along its local +Z with p.y growing upwards.
Ray Physics::ScreenPointToRay(const Vector2& p, const Vector2& size, const Vector3& camPos, const Quaternion& camRot,
                              float fovDeg) {
    // A size of zero or less is replaced by 1 to keep the divisions valid.
    float w = size.x > 0 ? size.x : 1.0f, h = size.y > 0 ? size.y : 1.0f;
    float t = std::tan(0.5f * fovDeg * math::Deg2Rad);
    // Pixels are mapped to -1..1, then scaled by the view's half size at depth 1. On 800 by 600 at
    // 60 degrees, p = (800,300) gives (0.770, 0, 1), and the centre (400,300) gives (0, 0, 1).
    Vector3 local((2.0f * p.x / w - 1.0f) * t * (w / h), (2.0f * p.y / h - 1.0f) * t, 1.0f);
    return Ray{camPos, Normalized(camRot * local)};
}

}  // namespace eng
