/*
 * Gathers the bones and the target point on each solve and leaves the turning of the chain to
 * ik::AimChain.
 */
#include "engine/ik/AimIK.h"

#include "engine/ik/IkMath.h"

namespace eng {

void AimIK::Describe(Schema<AimIK>& s) {
    s.Field("bones", &AimIK::bones, "bone chain, root first")
        .Field("aimTransform", &AimIK::aimTransform, "the transform that aims (a muzzle)")
        .Field("axis", &AimIK::axis, "local axis of the aimed transform that points at the target")
        .Field("target", &AimIK::target, "target transform; overrides ikPosition")
        .Field("ikPosition", &AimIK::ikPosition, "target point in world space")
        .Field("positionWeight", &AimIK::positionWeight, "0..1 blend from the animated aim to the target")
        .Field("iterations", &AimIK::iterations, "solver passes over the chain");
}

void AimIK::SolveNow() {
    Transform* aimed = aimTransform.Get();
    if (!aimed || positionWeight <= 0) return;
    // Overwrites ikPosition, so if the target later goes away the aim stays on its last point.
    if (Transform* t = target.Get()) ikPosition = t->Position();
    _chain.clear();
    // Empty references are skipped and the rest keep their root-first order, so a missing bone
    // shortens the chain instead of stopping the solve.
    for (auto& b : bones)
        if (Transform* t = b.Get()) _chain.push_back(t);
    if (_chain.empty()) return;
    ik::AimChain(_chain.data(), static_cast<int>(_chain.size()), *aimed, axis, ikPosition, Clamp01(positionWeight),
                 iterations);
}

}  // namespace eng
