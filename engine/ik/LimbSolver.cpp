/*
 * Reaches for a goal with three bones: the target refreshes the stored goal, the position solve
 * runs first, and the end bone's rotation is blended on top of its result. A missing bone skips
 * the whole solve, goal update included.
 */
#include "engine/ik/LimbSolver.h"

#include "engine/ik/IkMath.h"

namespace eng {

void LimbSolver::Describe(Schema<LimbSolver>& s) {
    s.Field("bone1", &LimbSolver::bone1, "upper bone (upper arm, thigh)")
        .Field("bone2", &LimbSolver::bone2, "middle bone (forearm, calf)")
        .Field("bone3", &LimbSolver::bone3, "end bone (hand, foot)")
        .Field("target", &LimbSolver::target, "goal transform; overrides ikPosition and ikRotation")
        .Field("ikPosition", &LimbSolver::ikPosition, "goal position in world space")
        .Field("ikRotation", &LimbSolver::ikRotation, "goal rotation of the end bone")
        .Field("positionWeight", &LimbSolver::positionWeight, "0..1 reach of the goal position")
        .Field("rotationWeight", &LimbSolver::rotationWeight, "0..1 match of the goal rotation")
        .Field("bendGoal", &LimbSolver::bendGoal, "the middle joint bends toward this transform")
        .Field("bendGoalWeight", &LimbSolver::bendGoalWeight, "0..1 pull of the bend goal");
}

void LimbSolver::SolveNow() {
    Transform* a = bone1.Get();
    Transform* b = bone2.Get();
    Transform* c = bone3.Get();
    if (!a || !b || !c) return;
    // The goal is copied into the settings, so the limb keeps the last one if the target goes
    // away.
    if (Transform* t = target.Get()) SetGoal(t->Position(), t->Rotation());
    Vector3 bend = Vec3Zero;
    if (Transform* g = bendGoal.Get(); g && bendGoalWeight > 0) {
        Vector3 current = b->Position() - a->Position();
        // A small weight leaves bend near the line from the first to the second joint, and a
        // weight of 1 gives the full offset to the bend goal.
        bend = Lerp(current, g->Position() - a->Position(), Clamp01(bendGoalWeight));
    }
    ik::SolveTwoBone(*a, *b, *c, ikPosition, Clamp01(positionWeight), bend);
    // The weight is clamped, so anything above 1 lands on ikRotation and does not overshoot.
    if (rotationWeight > 0) c->SetRotation(Slerp(c->Rotation(), ikRotation, Clamp01(rotationWeight)));
}

}  // namespace eng
