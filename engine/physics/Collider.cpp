/*
 * Turns collider settings into Bullet shapes and answers bounds, volume and nearest-point queries
 * about them. Enabling, disabling and changing a collider only notifies the current PhysicsWorld,
 * and does nothing when there is none. Box, sphere and capsule each derive their scaled size by
 * one rule that shape, volume and nearest point share, so a change to that rule has to reach all
 * three. ClosestPoint does the frame changes and leaves the clamping to each type's
 * LocalClosestPoint.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// Signs are dropped, so a mirrored scale of (1, -3, 2) gives 3.
float MaxComponent(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

// The larger enum value wins, so reordering PhysicMaterialCombine would change results. For
// example, 0.6 with Average against 0.2 with Multiply gives 0.12, whichever comes first.
float CombineMaterialValue(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
    switch (std::max(ma, mb)) {
        case PhysicMaterialCombine::Average: return 0.5f * (a + b);
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return 0.5f * (a + b);
}

// Points on the faces count as inside.
bool Bounds::Contains(const Vector3& p) const {
    Vector3 d = Abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(*this);
}
void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(*this);
}
void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RemoveCollider(*this);
}

void Collider::SetTrigger(bool on) {
    if (on == _isTrigger) return;
    _isTrigger = on;
    MarkShapeDirty();
}

void Collider::SetMaterial(std::shared_ptr<PhysicMaterial> m) {
    _material = std::move(m);
    MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->MarkColliderDirty(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (_state) return _state->attached;
    return nullptr;
}

// Without a shape the result is a box of zero extents at the object's position, not an error.
Bounds Collider::GetBounds() const {
    Bounds b;
    b.center = transform().Position();
    if (!_state || !_state->shape) return b;
    btVector3 mn, mx;
    _state->shape->getAabb(PhysicsWorld::ShapeWorldPose(*this), mn, mx);
    b.center = FromBt((mn + mx) * 0.5f);
    b.extents = FromBt((mx - mn) * 0.5f);
    return b;
}

// The local frame is shifted and rotated but keeps world lengths, which is why the scale is passed
// along for the sizes. The centre offset is scaled before it is rotated: (1, 0, 0) at scale 2 lies
// 2 units along the object's own X axis.
Vector3 Collider::ClosestPoint(const Vector3& p) const {
    const Transform& t = transform();
    Quaternion r = t.Rotation();
    Vector3 scale = t.LossyScale();
    Vector3 center = t.Position() + r * (ShapeCenter() * scale);
    Vector3 local = Inverse(r) * (p - center);
    return center + r * LocalClosestPoint(local, scale);
}

// The bounds are aligned to the world axes, so the point is turned into world directions, clamped
// there and turned back. It takes the object's position as the shape centre, which holds only
// while ShapeCenter is zero; a type with an offset needs its own override.
Vector3 Collider::LocalClosestPoint(const Vector3& local, const Vector3&) const {
    Bounds b = GetBounds();
    // Mesh colliders: the nearest point of their box (exact enough for fall-off and pushes).
    Vector3 world = transform().Rotation() * local;  // relative to the shape centre
    Vector3 c = transform().Position();
    Vector3 q = glm::clamp(c + world, b.Min(), b.Max());
    return Inverse(transform().Rotation()) * (q - c);
}

// ---- box ----

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    Vector3 half = Abs(_size * scale) * 0.5f;
    // A flat or zero-scaled box still gets a little thickness.
    half = glm::max(half, Vector3(1e-4f));
    // The margin sits inside the given size; thin boxes get a thinner one.
    auto s = std::make_unique<btBoxShape>(ToBt(half));
    // A smallest half size of 0.05 gives a margin of 0.01; from 0.2 upwards the cap of 0.04
    // applies.
    s->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return s;
}

float BoxCollider::Volume(const Vector3& scale) const {
    Vector3 s = Abs(_size * scale);
    return s.x * s.y * s.z;
}

Vector3 BoxCollider::LocalClosestPoint(const Vector3& local, const Vector3& scale) const {
    Vector3 half = Abs(_size * scale) * 0.5f;
    return glm::clamp(local, -half, half);
}

// ---- sphere ----

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    // The sphere stays round under uneven scale: radius 0.5 at scale (1, 2, 3) becomes 1.5.
    return std::make_unique<btSphereShape>(std::max(std::fabs(_radius) * MaxComponent(scale), 1e-4f));
}

float SphereCollider::Volume(const Vector3& scale) const {
    float r = std::fabs(_radius) * MaxComponent(scale);
    return 4.0f / 3.0f * math::PI * r * r * r;
}

Vector3 SphereCollider::LocalClosestPoint(const Vector3& local, const Vector3& scale) const {
    float r = std::fabs(_radius) * MaxComponent(scale);
    float d = Magnitude(local);
    // A point at the centre takes the first branch, so d is never zero in the division.
    return d <= r ? local : local * (r / d);
}

// ---- capsule ----

void CapsuleCollider::ScaledDims(const Vector3& scale, float& radius, float& halfSegment) const {
    Vector3 s = Abs(scale);
    int axis = std::clamp(_direction, 0, 2);
    float along = s[axis];
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    radius = std::max(std::fabs(_radius) * across, 1e-4f);
    halfSegment = std::max(0.0f, 0.5f * std::fabs(_height) * along - radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    float r, h;
    ScaledDims(scale, r, h);
    // Bullet's capsule height is the distance between the cap centres, so the caps are not counted
    // in 2 * h.
    switch (std::clamp(_direction, 0, 2)) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, 2 * h);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, 2 * h);
        default: return std::make_unique<btCapsuleShape>(r, 2 * h);
    }
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float r, h;
    ScaledDims(scale, r, h);
    return math::PI * r * r * (2 * h) + 4.0f / 3.0f * math::PI * r * r * r;
}

// Finds the nearest point on the centre segment, then treats it as the centre of a sphere. The
// radius is at least 1e-4, so len is not zero when it divides.
Vector3 CapsuleCollider::LocalClosestPoint(const Vector3& local, const Vector3& scale) const {
    float r, h;
    ScaledDims(scale, r, h);
    int axis = std::clamp(_direction, 0, 2);
    Vector3 onSeg(0);
    onSeg[axis] = Clamp(local[axis], -h, h);
    Vector3 d = local - onSeg;
    float len = Magnitude(d);
    return len <= r ? local : onSeg + d * (r / len);
}

// ---- mesh ----

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

// Indices are not checked here; BuildShape filters them.
void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    MarkShapeDirty();
}

// Refills the buffers that the previous shape reads in place, so that shape must not be used once
// this starts. The scale is worked into the vertices, so a new scale needs a new build.
std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) const {
    _scaledVerts.clear();
    for (const Vector3& v : _vertices) {
        Vector3 s = v * scale;
        _scaledVerts.insert(_scaledVerts.end(), {s.x, s.y, s.z});
    }
    _validTris.clear();
    const int nv = static_cast<int>(_vertices.size());
    size_t dropped = 0;
    for (size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        int a = _triangles[i], b = _triangles[i + 1], c = _triangles[i + 2];
        // Bullet gets these indices as they are, so one out of range would make it read outside
        // the vertex array.
        if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) {
            ++dropped;
            continue;
        }
        _validTris.insert(_validTris.end(), {a, b, c});
    }
    // Leftover indices count as one more triangle: 7 indices give two triangles and one reported
    // as left out.
    if (dropped || _triangles.size() % 3)
        Log::Warning("MeshCollider on {}: {} triangles with bad vertex indices were left out", gameObject().Name(),
                     dropped + (_triangles.size() % 3 ? 1 : 0));
    // The caller still gets a valid shape, one that collides with nothing.
    if (_validTris.empty()) {
        _meshData.reset();
        return std::make_unique<btEmptyShape>();
    }
    // Only pointers are stored here, so neither vector may be resized while the shape lives.
    _meshData = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(_validTris.size() / 3), _validTris.data(), static_cast<int>(3 * sizeof(int)), nv,
        _scaledVerts.data(), static_cast<int>(3 * sizeof(float)));
    // The shape does not own _meshData, which therefore has to outlive it.
    return std::make_unique<btBvhTriangleMeshShape>(_meshData.get(), true);
}

}  // namespace eng
