#pragma once
// Engine side of navigation: the baked Detour mesh with its query, and the crowd of agents.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"

namespace eng {

class NavMeshAgent;

class NavMeshData {
public:
    NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings);
    ~NavMeshData();
    dtNavMesh* mesh() const { return _mesh; }
    dtNavMeshQuery* query() const { return _query; }
    const dtQueryFilter& filter() const { return _filter; }
    const NavMeshBuildSettings& settings() const { return _settings; }
    // Nearest polygon and point within the search box half size.
    bool Nearest(const Vector3& p, const Vector3& halfExtents, dtPolyRef& ref, Vector3& out) const;

private:
    dtNavMesh* _mesh;
    dtNavMeshQuery* _query;
    dtQueryFilter _filter;
    NavMeshBuildSettings _settings;
};

class NavCrowd {
public:
    NavCrowd();
    ~NavCrowd();
    void Add(NavMeshAgent& a);
    void Remove(NavMeshAgent& a);
    // The mesh changed: every agent is placed again.
    void Rebuild();
    void Update(float dt);
    dtCrowd* crowd() const { return _crowd; }
    // Places (or re-places) an agent at a point; false when the mesh is not near.
    bool Place(NavMeshAgent& a, const Vector3& at);
    void Unplace(NavMeshAgent& a);
    dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) const;

private:
    dtCrowd* _crowd = nullptr;
    std::vector<NavMeshAgent*> _agents;
};

inline Vector3 FromDt(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace eng
