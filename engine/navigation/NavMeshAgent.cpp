/*
 * Connects a component to its agent in the shared Detour crowd, found through a crowd index that
 * is negative while it has none. Requests such as a destination, a stop or a new speed go into the
 * crowd; after each crowd update the resulting position and velocity are written back to the
 * transform, and arrival is decided there. The destination, the arrived mark and the stopped mark
 * are kept here as well, because stopping or arriving clears the crowd's own target. Without a
 * crowd agent, queries return neutral values and a new destination is refused.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshInternal.h"
#include "engine/navigation/NavigationModule.h"

namespace eng {

namespace {
constexpr float kArrive = 0.05f;  // closer than this to the end counts as there
}

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

Vector3 NavMeshAgent::Destination() const { return _hasDestination ? _destination : transform().Position(); }

void NavMeshAgent::OnEnable() {
    if (NavigationModule* m = NavigationModule::Current()) m->crowd().Add(*this);
}
void NavMeshAgent::OnDisable() {
    if (NavigationModule* m = NavigationModule::Current()) m->crowd().Remove(*this);
    // The stopped mark is not cleared, so an agent disabled while stopped is still stopped when
    // enabled again.
    _hasDestination = false;
}
void NavMeshAgent::OnDestroy() {
    if (NavigationModule* m = NavigationModule::Current()) m->crowd().Remove(*this);
}

namespace {
dtCrowd* CrowdOf(const NavMeshAgent& a) {
    NavigationModule* m = NavigationModule::Current();
    if (!m || a.CrowdIndex() < 0) return nullptr;
    return m->crowd().crowd();
}
const dtCrowdAgent* AgentOf(const NavMeshAgent& a) {
    dtCrowd* c = CrowdOf(a);
    return c ? c->getAgent(a.CrowdIndex()) : nullptr;
}
}  // namespace

bool NavMeshAgent::IsOnNavMesh() const {
    const dtCrowdAgent* ag = AgentOf(*this);
    // An active agent can still be in the invalid state, when no polygon was found under it, or be
    // crossing an off-mesh link; neither counts.
    return ag && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

// The crowd keeps its own copy of the parameters, so a changed setting has no effect on a live
// agent until it is pushed. Turn rate and stopping distance need no push, as they are read in this
// class.
void NavMeshAgent::PushParams() {
    if (dtCrowd* c = CrowdOf(*this)) {
        dtCrowdAgentParams p = NavigationModule::Current()->crowd().ParamsOf(*this);
        c->updateAgentParameters(_crowdIndex, &p);
    }
}

void NavMeshAgent::SetSpeed(float s) {
    _speed = s;
    PushParams();
}
void NavMeshAgent::SetAcceleration(float a) {
    _acceleration = a;
    PushParams();
}

// Stores the point snapped to the mesh, which may be up to 2 units away sideways and 4 vertically.
// A refused target leaves the earlier destination in force.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    dtCrowd* c = CrowdOf(*this);
    NavMeshData* d = NavMesh::Data();
    if (!c || !d || !IsOnNavMesh()) return false;
    dtPolyRef ref;
    Vector3 p;
    if (!d->Nearest(target, Vector3(2, 4, 2), ref, p)) return false;
    _destination = p;
    _hasDestination = true;
    _arrived = false;
    // A stopped agent only remembers the destination; SetStopped(false) sends the request later.
    if (!_isStopped) {
        float pos[3] = {p.x, p.y, p.z};
        c->requestMoveTarget(_crowdIndex, ref, pos);
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    _arrived = false;
    if (dtCrowd* c = CrowdOf(*this)) c->resetMoveTarget(_crowdIndex);
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (stopped == _isStopped) return;
    _isStopped = stopped;
    dtCrowd* c = CrowdOf(*this);
    if (!c) return;
    if (stopped) {
        c->resetMoveTarget(_crowdIndex);  // brakes at its acceleration; the destination is kept
    } else if (_hasDestination && !_arrived) {
        Vector3 d = _destination;
        // Cleared first because SetDestination sets it again only on success: an agent that has
        // left the mesh meanwhile ends up with no destination instead of one nobody requested.
        _hasDestination = false;
        SetDestination(d);
    }
}

bool NavMeshAgent::HasPath() const {
    const dtCrowdAgent* ag = AgentOf(*this);
    // Also false after arrival, since resetting the move target leaves the valid state.
    return ag && _hasDestination && !_isStopped && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Covers the time from the request until the crowd has a route. A failed request is not pending.
bool NavMeshAgent::PathPending() const {
    const dtCrowdAgent* ag = AgentOf(*this);
    if (!ag || !_hasDestination || _isStopped) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::RemainingDistance() const {
    const dtCrowdAgent* ag = AgentOf(*this);
    if (!ag || !_hasDestination) return 0.0f;
    if (_arrived) return Distance(FromDt(ag->npos), _destination);
    // Must come before the sum: the corners still belong to the previous route, and a finite value
    // could look like an arrival.
    if (PathPending()) return std::numeric_limits<float>::infinity();
    // Along the corners the crowd keeps, then straight on to the destination.
    Vector3 at = FromDt(ag->npos);
    // From (0, 0, 0) with a corner at (3, 0, 0) and the destination at (3, 0, 4) this gives 3 + 4
    // = 7. The crowd keeps only the next few corners, so on a long winding route the straight last
    // leg makes the result too short.
    float d = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vector3 c = FromDt(&ag->cornerVerts[3 * i]);
        d += Distance(at, c);
        at = c;
    }
    return d + Distance(at, _destination);
}

bool NavMeshAgent::ReachedDestination() const {
    if (!_hasDestination || PathPending()) return false;
    // The default stopping distance is 0, which an agent would hardly ever hit exactly; kArrive
    // sets a floor of 0.05.
    return _arrived || RemainingDistance() <= std::max(_stoppingDistance, kArrive);
}

Vector3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* ag = AgentOf(*this);
    return ag ? FromDt(ag->vel) : Vector3(0);
}

// Sets only the current velocity. The next crowd update steers it back toward the wanted one,
// limited by the acceleration.
void NavMeshAgent::SetVelocity(const Vector3& v) {
    dtCrowd* c = CrowdOf(*this);
    if (!c) return;
    dtCrowdAgent* ag = c->getEditableAgent(_crowdIndex);
    ag->vel[0] = v.x;
    ag->vel[1] = v.y;
    ag->vel[2] = v.z;
}

// Lacks the base offset, so it differs from the transform's height when that is not 0.
Vector3 NavMeshAgent::NextPosition() const {
    const dtCrowdAgent* ag = AgentOf(*this);
    return ag ? FromDt(ag->npos) : transform().Position();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationModule* m = NavigationModule::Current();
    if (!m) return false;
    // The destination is dropped even when the placement below fails.
    _hasDestination = false;
    _arrived = false;
    if (!m->crowd().Place(*this, position)) return false;
    if (_updatePosition) {
        transform().SetPosition(NextPosition() + Vector3(0, _baseOffset, 0));
        // Read back from the transform, so it holds exactly what the transform reports afterwards.
        _lastWritten = transform().Position();
        _written = true;
    }
    return true;
}

void NavMeshAgent::Move(const Vector3& offset) {
    dtCrowd* c = CrowdOf(*this);
    if (!c || !IsOnNavMesh()) return;
    dtCrowdAgent* ag = c->getEditableAgent(_crowdIndex);
    float target[3] = {ag->npos[0] + offset.x, ag->npos[1] + offset.y, ag->npos[2] + offset.z};
    // Slides along the surface and stops at its edges, so the agent may end up short of the
    // target. The reached point is copied to npos because corridor and agent position must agree.
    ag->corridor.movePosition(target, NavMesh::Data()->query(), c->getFilter(ag->params.queryFilterType));
    const float* p = ag->corridor.getPos();
    ag->npos[0] = p[0];
    ag->npos[1] = p[1];
    ag->npos[2] = p[2];
    if (_updatePosition) {
        transform().SetPosition(FromDt(ag->npos) + Vector3(0, _baseOffset, 0));
        _lastWritten = transform().Position();
        _written = true;
    }
}

// Expects the agent to be in the crowd: the crowd pointer is used without a check.
void NavMeshAgent::AfterCrowdUpdate(float dt) {
    dtCrowd* c = CrowdOf(*this);
    dtCrowdAgent* ag = c->getEditableAgent(_crowdIndex);
    Vector3 pos = FromDt(ag->npos);
    // Stop at the stopping distance (or on arrival) instead of creeping toward the point.
    if (_hasDestination && !_arrived && !_isStopped && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        RemainingDistance() <= std::max(_stoppingDistance, kArrive)) {
        _arrived = true;
        // The agent brakes from here on, so it can still drift a little after it has arrived.
        c->resetMoveTarget(_crowdIndex);
    }
    if (_updatePosition) {
        transform().SetPosition(pos + Vector3(0, _baseOffset, 0));
        _lastWritten = transform().Position();
        _written = true;
    }
    Vector3 v = FromDt(ag->vel);
    // Without the vertical part the object stays upright on slopes. Below 0.1 units per second
    // (0.01 squared) the direction is too unsteady to turn toward.
    v.y = 0;
    if (_updateRotation && SqrMagnitude(v) > 0.01f) {
        Quaternion want = LookRotation(v, Vec3Up);
        // At 120 degrees per second and a dt of 0.02, one call turns at most 2.4 degrees.
        transform().SetRotation(RotateTowards(transform().Rotation(), want, _angularSpeed * dt));
    }
}

}  // namespace eng
