#pragma once
// Scene queries, layers and the world's gravity. Queries take a layer mask (-1: every layer)
// and a trigger rule; by default triggers are hit and layer 2 ("Ignore Raycast") is skipped.
// Buffers belong to the caller and are never written past their capacity.
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the body's when the collider belongs to one, else the collider's
};

// Layer names and masks.
class LayerMask {
public:
    static constexpr int kLayers = 32;
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static int GetMask(std::initializer_list<const char*> names);
    static void SetLayerName(int layer, std::string name);
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int AllLayers = -1;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);
    // What QueryTriggerInteraction::UseGlobal means.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    // Collision matrix between layers (true: the two layers pass through each other).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static int CollisionMaskOf(int layer);  // layers that collide with `layer`
    static void ResetLayerSettings();       // every layer collides, built-in names

    // Closest hit along a ray.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
    }
    static bool Linecast(const Vector3& from, const Vector3& to, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every hit along a ray, one per collider, in the engine's order (not sorted by distance).
    static int RaycastAll(const Vector3& origin, const Vector3& direction, RaycastHit* buffer, int capacity,
                          float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int RaycastAll(const Ray& ray, RaycastHit* buffer, int capacity, float maxDistance = Infinity,
                          int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        return RaycastAll(ray.origin, ray.direction, buffer, capacity, maxDistance, layerMask, q);
    }

    // A swept sphere. The closest form skips colliders the sphere already overlaps at the
    // start; the all form reports them with distance 0, point zero and the normal against the sweep.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* buffer,
                             int capacity, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside a sphere / an oriented box (half extents), one entry each.
    static int OverlapSphere(const Vector3& center, float radius, Collider** buffer, int capacity,
                             int layerMask = AllLayers,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapBox(const Vector3& center, const Vector3& halfExtents, Collider** buffer, int capacity,
                          const Quaternion& orientation = Quat(0, 0, 0, 1), int layerMask = AllLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& center, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The ray from a perspective camera through a screen point (pixels, origin bottom-left).
    static Ray ScreenPointToRay(const Vector2& screenPoint, const Vector2& screenSize, const Vector3& cameraPosition,
                                const Quaternion& cameraRotation, float verticalFovDegrees);

    // Every rigid body registered in the loaded scenes (enabled, object active); `out` is replaced.
    static void GetActiveBodies(std::vector<Rigidbody*>& out);
};

}  // namespace eng
