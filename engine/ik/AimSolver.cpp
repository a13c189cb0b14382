/*
 * Resolves the references to bones, aimed transform and target on each solve, then has
 * ik::AimChain turn the chain.
 */
#include "engine/ik/AimSolver.h"

#include "engine/ik/IkMath.h"

namespace eng {

void AimSolver::Describe(Schema<AimSolver>& s) {
    s.Field("bones", &AimSolver::bones, "bone chain, root first")
        .Field("aimTransform", &AimSolver::aimTransform, "the transform that aims (a muzzle)")
        .Field("axis", &AimSolver::axis, "local axis of the aimed transform that points at the target")
        .Field("target", &AimSolver::target, "target transform; overrides ikPosition")
        .Field("ikPosition", &AimSolver::ikPosition, "target point in world space")
        .Field("positionWeight", &AimSolver::positionWeight, "0..1 blend from the animated aim to the target")
        .Field("iterations", &AimSolver::iterations, "solver passes over the chain");
}

void AimSolver::SolveNow() {
    Transform* aimed = aimTransform.Get();
    // With no weight the solve ends before the target is read, so ikPosition isn't updated either.
    if (!aimed || positionWeight <= 0) return;
    if (Transform* t = target.Get()) ikPosition = t->Position();
    // Refilled on each solve because the references may resolve differently by then; clearing
    // keeps the vector's capacity.
    _chain.clear();
    for (auto& b : bones)
        if (Transform* t = b.Get()) _chain.push_back(t);
    if (_chain.empty()) return;
    // The clamp makes a weight of 1.5 act as 1; zero and below have already returned.
    ik::AimChain(_chain.data(), static_cast<int>(_chain.size()), *aimed, axis, ikPosition, Clamp01(positionWeight),
                 iterations);
}

}  // namespace eng
