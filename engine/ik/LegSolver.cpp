/*
 * Pulls a chain of leg joints toward a world-space goal with the shared reach solver. OnCreate
 * sets the goal to the foot's position, and SolveNow rebuilds the chain from points on each solve.
 */
#include "engine/ik/LegSolver.h"

#include "engine/ik/IkMath.h"

namespace eng {

void LegSolver::Describe(Schema<LegSolver>& s) {
    s.Field("points", &LegSolver::points, "joints of the leg, hip first, foot end last")
        .Field("ikPosition", &LegSolver::ikPosition, "foot goal in world space")
        .Field("positionWeight", &LegSolver::positionWeight, "0..1 reach of the goal")
        .Field("iterations", &LegSolver::iterations, "solver passes")
        .Field("tolerance", &LegSolver::tolerance, "distance at which the goal counts as reached");
}

// Null for an empty list, in which case OnCreate leaves ikPosition alone.
Transform* LegSolver::LastPoint() const { return points.empty() ? nullptr : points.back().Get(); }

void LegSolver::OnCreate() {
    // The goal starts where the foot is, so an untouched leg keeps its pose.
    if (Transform* f = LastPoint()) ikPosition = f->Position();
}

void LegSolver::SolveNow() {
    _chain.clear();
    // Unset points are skipped and their neighbours joined directly; with fewer than two left, the
    // pose stays untouched.
    for (auto& p : points)
        if (Transform* t = p.Get()) _chain.push_back(t);
    const size_t n = _chain.size();
    if (n < 2) return;
    // The buffers are members, so later solves reuse their storage.
    _positions.resize(n);
    _lengths.resize(n);
    ik::SolveReachChain(_chain.data(), static_cast<int>(n), ikPosition, Clamp01(positionWeight), iterations, tolerance,
                        _positions.data(), _lengths.data());
}

}  // namespace eng
