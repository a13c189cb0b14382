#pragma once
// Collision shapes. A collider belongs to the nearest enabled Rigidbody in its parents (itself
// included); without one it is static. Moved with SetParent, it belongs to its new nearest body
// (or turns static where it is) from the next physics step. Sizes scale with the lossy scale.
// A trigger reports overlaps and never pushes. Mesh colliders are static triangle meshes only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Serde.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;

namespace eng {

class Rigidbody;
class PhysicsWorld;

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };
template <>
struct EnumNames<PhysicMaterialCombine> {
    static constexpr const char* kNames[] = {"Average", "Minimum", "Multiply", "Maximum"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};

// Friction and bounciness, shared by the colliders that name it. When two colliders meet, the
// combine mode of higher rank wins (Average < Minimum < Multiply < Maximum).
class PhysicMaterial : public Asset {
    ENG_ASSET(PhysicMaterial, Asset)
public:
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static void Describe(Schema<PhysicMaterial>& s) {
        s.Field("dynamicFriction", &PhysicMaterial::dynamicFriction, "friction while sliding")
            .Field("staticFriction", &PhysicMaterial::staticFriction, "friction at rest")
            .Field("bounciness", &PhysicMaterial::bounciness, "0 keeps no energy, 1 keeps all")
            .Field("frictionCombine", &PhysicMaterial::frictionCombine, "Average, Minimum, Multiply or Maximum")
            .Field("bounceCombine", &PhysicMaterial::bounceCombine, "Average, Minimum, Multiply or Maximum");
    }
};

float CombineMaterialValue(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const;
};

struct ColliderState;

class Collider : public Component {
    ENG_COMPONENT(Collider, Component)
    static constexpr bool RegistersEarly = true;  // registered before game components are created
public:
    Collider();
    ~Collider() override;

    static void Describe(Schema<Collider>& s) {
        s.Field("isTrigger", &Collider::_isTrigger, "reports overlaps instead of colliding")
            .Field("material", &Collider::_material, "friction and bounciness ({\"asset\": path})");
    }

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool on);
    const std::shared_ptr<PhysicMaterial>& Material() const { return _material; }
    void SetMaterial(std::shared_ptr<PhysicMaterial> m);
    // The body this collider moves with, or null when static.
    Rigidbody* AttachedRigidbody() const;
    // World-space box around the collider (empty when not in the world).
    Bounds GetBounds() const;
    // The point on (or in) the collider nearest to a world point.
    Vector3 ClosestPoint(const Vector3& worldPoint) const;

    // Engine side
    ColliderState* State() const { return _state.get(); }
    // Builds the shape at the given lossy scale (owned by the caller).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // Offset of the shape inside the object (scaled), before the object's rotation.
    virtual Vector3 ShapeCenter() const { return Vector3(0); }
    // Roughly the volume, for the centre of mass of a compound body.
    virtual float Volume(const Vector3& scale) const = 0;
    void MarkShapeDirty();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Closest point in the collider's local (unscaled-frame) space; default: its bounds.
    virtual Vector3 LocalClosestPoint(const Vector3& local, const Vector3& scale) const;

private:
    friend class PhysicsWorld;
    bool _isTrigger = false;
    std::shared_ptr<PhysicMaterial> _material;
    std::unique_ptr<ColliderState> _state;
    std::unique_ptr<ColliderState> _parked;  // kept while disabled, so an enable rebuilds nothing
};

class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider, Collider)
public:
    static void Describe(Schema<BoxCollider>& s) {
        s.Field("center", &BoxCollider::_center, "offset in the object's space")
            .Field("size", &BoxCollider::_size, "edge lengths before scale");
    }
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& c) { _center = c; MarkShapeDirty(); }
    Vector3 Size() const { return _size; }
    void SetSize(const Vector3& s) { _size = s; MarkShapeDirty(); }

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return _center; }
    float Volume(const Vector3& scale) const override;

protected:
    Vector3 LocalClosestPoint(const Vector3& local, const Vector3& scale) const override;

private:
    Vector3 _center{0, 0, 0};
    Vector3 _size{1, 1, 1};
};

class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider, Collider)
public:
    static void Describe(Schema<SphereCollider>& s) {
        s.Field("center", &SphereCollider::_center, "offset in the object's space")
            .Field("radius", &SphereCollider::_radius, "before scale (the largest axis scale)");
    }
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& c) { _center = c; MarkShapeDirty(); }
    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; MarkShapeDirty(); }

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return _center; }
    float Volume(const Vector3& scale) const override;

protected:
    Vector3 LocalClosestPoint(const Vector3& local, const Vector3& scale) const override;

private:
    Vector3 _center{0, 0, 0};
    float _radius = 0.5f;
};

// Direction: 0 = X, 1 = Y, 2 = Z axis of the object. Height includes both caps.
class CapsuleCollider : public Collider {
    ENG_COMPONENT(CapsuleCollider, Collider)
public:
    static void Describe(Schema<CapsuleCollider>& s) {
        s.Field("center", &CapsuleCollider::_center, "offset in the object's space")
            .Field("radius", &CapsuleCollider::_radius, "before scale")
            .Field("height", &CapsuleCollider::_height, "end to end, caps included, before scale")
            .Field("direction", &CapsuleCollider::_direction, "axis: 0 = X, 1 = Y, 2 = Z");
    }
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& c) { _center = c; MarkShapeDirty(); }
    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; MarkShapeDirty(); }
    float Height() const { return _height; }
    void SetHeight(float h) { _height = h; MarkShapeDirty(); }
    int Direction() const { return _direction; }
    void SetDirection(int d) { _direction = d; MarkShapeDirty(); }

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return _center; }
    float Volume(const Vector3& scale) const override;
    // Scaled radius and half the straight part.
    void ScaledDims(const Vector3& scale, float& radius, float& halfSegment) const;

protected:
    Vector3 LocalClosestPoint(const Vector3& local, const Vector3& scale) const override;

private:
    Vector3 _center{0, 0, 0};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

// A static triangle mesh (vertices in the object's space, three indices per triangle).
class MeshCollider : public Collider {
    ENG_COMPONENT(MeshCollider, Collider)
public:
    MeshCollider();
    ~MeshCollider() override;
    static void Describe(Schema<MeshCollider>& s) {
        s.Field("vertices", &MeshCollider::_vertices, "points in the object's space")
            .Field("triangles", &MeshCollider::_triangles, "three vertex indices per triangle");
    }
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<int>& Triangles() const { return _triangles; }

    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    float Volume(const Vector3&) const override { return 0.0f; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    // Bullet reads the mesh in place; kept alive with the shape.
    mutable std::vector<float> _scaledVerts;
    mutable std::vector<int> _validTris;
    mutable std::unique_ptr<btTriangleIndexVertexArray> _meshData;
};

}  // namespace eng
