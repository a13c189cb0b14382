/*
 * Keeps a crowd of walking agents in step with the baked navigation mesh: a scene load starts a
 * bake, and a per-frame step advances the Detour crowd and then updates the agents placed in it.
 * The list of registered agents is separate from the Detour crowd object, so that object can be
 * freed and made anew for another mesh while the agents stay listed. An agent's _crowdIndex links
 * the two, and -1 means it holds no crowd slot.
 */
#include "engine/navigation/NavigationModule.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshInternal.h"

namespace eng {

namespace {
NavigationModule* g_module = nullptr;
constexpr int kMaxAgents = 256;
constexpr unsigned char kAvoidance = 3;  // the agents' steering preset
}  // namespace

void RegisterNavigationComponents() { TypeOf<NavMeshAgent>(); }

NavigationModule::NavigationModule() : _crowd(std::make_unique<NavCrowd>()) {}

// The crowd goes before the mesh because the Detour crowd points into it. The check on g_module
// leaves a module installed later in place.
NavigationModule::~NavigationModule() {
    if (g_module == this) g_module = nullptr;
    _crowd.reset();
    NavMesh::Clear();
}

NavigationModule* NavigationModule::Current() { return g_module; }

void NavigationModule::Install(Engine& engine) {
    RegisterNavigationComponents();
    g_module = this;
    NavMesh::Clear();
    engine.world().OnSceneLoaded.Add(this, [](Scene&) { NavMesh::Bake(); });
    FrameLoop::InsertStep(phase::Update, {"NavMeshUpdate", [this] { Update(Time::DeltaTime()); }}, "UpdateTasks");
}

void NavigationModule::BeforeWorldTeardown() {}

void NavigationModule::Update(float dt) { _crowd->Update(dt); }

// ---- crowd ----

NavCrowd::NavCrowd() = default;
// Agents can outlive the crowd, so none may keep a slot number of the freed one.
NavCrowd::~NavCrowd() {
    for (NavMeshAgent* a : _agents) a->_crowdIndex = -1;
    if (_crowd) dtFreeCrowd(_crowd);
}

// Both ranges grow with the radius: 0.5 gives a neighbour query range of 6 and a path optimization
// range of 15.
dtCrowdAgentParams NavCrowd::ParamsOf(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = a._radius;
    p.height = a._height;
    p.maxAcceleration = a._acceleration;
    p.maxSpeed = a._speed;
    p.collisionQueryRange = a._radius * 12.0f;
    p.pathOptimizationRange = a._radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = kAvoidance;
    p.separationWeight = 2.0f;
    return p;
}

// Indexes are reset directly because the whole crowd is freed with its slots. Without a mesh
// _crowd stays null, which makes Place fail and Update return at once.
void NavCrowd::Rebuild() {
    for (NavMeshAgent* a : _agents) a->_crowdIndex = -1;
    if (_crowd) dtFreeCrowd(_crowd);
    _crowd = nullptr;
    NavMeshData* d = NavMesh::Data();
    if (!d) return;
    _crowd = dtAllocCrowd();
    if (!_crowd->init(kMaxAgents, 2.0f, d->mesh())) {
        dtFreeCrowd(_crowd);
        _crowd = nullptr;
        return;
    }
    // Steering samples: three refinements of the adaptive pattern steer walkers around each
    // other as well as five do, at 45 samples an agent a frame instead of 75; a crowd of
    // hundreds pays that every frame.
    dtObstacleAvoidanceParams avoid = *_crowd->getObstacleAvoidanceParams(kAvoidance);
    // Each pass tries 7 * 2 directions plus the centre, 15 samples, so a depth of 3 gives the 45.
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    _crowd->setObstacleAvoidanceParams(kAvoidance, &avoid);
    for (NavMeshAgent* a : _agents) Place(*a, a->transform().Position());
}

// The old slot is given up first, so a failed placement leaves the agent off the mesh. The search
// starts at the foot point: y 1.5 with a base offset of 0.5 looks around y 1.0.
bool NavCrowd::Place(NavMeshAgent& a, const Vector3& at) {
    Unplace(a);
    NavMeshData* d = NavMesh::Data();
    if (!_crowd || !d) return false;
    dtPolyRef ref;
    Vector3 p;
    if (!d->Nearest(at - Vector3(0, a._baseOffset, 0), Vector3(a._radius * 2, a._height, a._radius * 2), ref, p))
        return false;
    float pos[3] = {p.x, p.y, p.z};
    dtCrowdAgentParams params = ParamsOf(a);
    a._crowdIndex = _crowd->addAgent(pos, &params);
    // Keeps Update from comparing the transform with a position written before this placement.
    a._written = false;
    return a._crowdIndex >= 0;
}

// The agent stays in _agents, so a later Rebuild tries to place it again.
void NavCrowd::Unplace(NavMeshAgent& a) {
    if (_crowd && a._crowdIndex >= 0) _crowd->removeAgent(a._crowdIndex);
    a._crowdIndex = -1;
}

// Adding twice lists the agent once but places it anew. The warning is held back while there is no
// mesh, when no placement could succeed.
void NavCrowd::Add(NavMeshAgent& a) {
    if (std::find(_agents.begin(), _agents.end(), &a) == _agents.end()) _agents.push_back(&a);
    if (!Place(a, a.transform().Position()) && NavMesh::HasMesh())
        Log::Warning("NavMeshAgent on {}: not close enough to the navigation mesh", a.gameObject().Name());
}

// The list holds raw pointers, so an agent must be removed before it is destroyed.
void NavCrowd::Remove(NavMeshAgent& a) {
    Unplace(a);
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &a), _agents.end());
}

void NavCrowd::Update(float dt) {
    if (!_crowd || dt <= 0) return;
    // With no agent on the mesh the crowd has nothing to do, and its step still costs.
    if (std::none_of(_agents.begin(), _agents.end(), [](const NavMeshAgent* a) { return a->_crowdIndex >= 0; }))
        return;
    // A transform moved by game code takes its agent along.
    for (NavMeshAgent* a : _agents) {
        if (a->_crowdIndex < 0 || !a->_written || !a->_updatePosition) continue;
        // This runs before the crowd step, so steering starts from the place game code chose.
        if (a->transform().Position() != a->_lastWritten) a->Warp(a->transform().Position());
    }
    _crowd->update(dt, nullptr);
    for (NavMeshAgent* a : _agents) {
        if (a->_crowdIndex < 0) continue;
        const dtCrowdAgent* ag = _crowd->getAgent(a->_crowdIndex);
        if (!ag || !ag->active) continue;
        a->AfterCrowdUpdate(dt);
    }
}

}  // namespace eng
