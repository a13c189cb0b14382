/*
 * Shares one turn toward a point between the spine bones and the head, spine first. The angle
 * still missing is measured again before each bone, so each step corrects for what the earlier
 * ones did.
 */
#include "engine/ik/LookAtSolver.h"

#include "engine/ik/IkMath.h"

namespace eng {

void LookAtSolver::Describe(Schema<LookAtSolver>& s) {
    s.Field("head", &LookAtSolver::head, "head bone")
        .Field("headAxis", &LookAtSolver::headAxis, "local axis the head looks along")
        .Field("spine", &LookAtSolver::spine, "spine bones, lowest first")
        .Field("target", &LookAtSolver::target, "target transform; overrides ikPosition")
        .Field("ikPosition", &LookAtSolver::ikPosition, "point to look at")
        .Field("positionWeight", &LookAtSolver::positionWeight, "0..1 master weight")
        .Field("bodyWeight", &LookAtSolver::bodyWeight, "0..1 share of the turn taken by the spine")
        .Field("headWeight", &LookAtSolver::headWeight, "0..1 share of the rest taken by the head");
}

void LookAtSolver::SolveNow() {
    Transform* h = head.Get();
    if (!h || positionWeight <= 0) return;
    if (Transform* t = target.Get()) ikPosition = t->Position();
    // The master weight is applied once, here, before any bone moves; the steps below all chase
    // this fixed point.
    const Vector3 goal = ik::BlendAimTarget(h->Position(), h->Rotation() * headAxis, ikPosition, Clamp01(positionWeight));
    int n = 0;
    for (auto& s : spine)
        if (s.Get()) ++n;
    // With n live bones the divisor runs from n down to 1. For three bones and a body weight of
    // 0.5 the shares are about 0.17, 0.25 and 0.5 of what is left at that step.
    if (n > 0 && bodyWeight > 0) {
        int i = 0;
        for (auto& s : spine) {
            Transform* bone = s.Get();
            if (!bone) continue;
            Quaternion r = FromToRotation(h->Rotation() * headAxis, goal - h->Position());
            // Each spine bone takes its share of the body's part of what is left.
            float share = Clamp01(bodyWeight) / static_cast<float>(n - i);
            // Multiplying on the left applies the turn in world space.
            bone->SetRotation(Slerp(QuatIdentity(), r, share) * bone->Rotation());
            ++i;
        }
    }
    Quaternion r = FromToRotation(h->Rotation() * headAxis, goal - h->Position());
    h->SetRotation(Slerp(QuatIdentity(), r, Clamp01(headWeight)) * h->Rotation());
}

}  // namespace eng
