#pragma once
// The walkable surface of the loaded scenes, baked from static (body-less, non-trigger)
// colliders when a scene loads. One mesh for the whole world; a later bake replaces it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct NavMeshHit {
    Vector3 position{0, 0, 0};
    float distance = 0;
    bool hit = false;
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;  // degrees
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int layerMask = ~(1 << 2);  // colliders on these layers are baked
};

class NavMeshData;

class NavMesh {
public:
    // Nearest point on the mesh within maxDistance of `point`.
    static bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance);
    // A path's corner points along the mesh; false when no path joins the two.
    static bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
    static bool HasMesh();

    // Bakes the loaded scenes now (also done on every scene load by the navigation module).
    static bool Bake();
    static bool Bake(const NavMeshBuildSettings& settings);
    static NavMeshBuildSettings& Settings();
    static void Clear();
    // Engine side: the live mesh (null when none).
    static NavMeshData* Data();
};

}  // namespace eng
