/*
 * Poses a three-bone limb in one pass: it takes the goal from the target if there is one, works
 * out a bend direction, places the bones, then turns the end bone. Nothing moves unless all three
 * bones resolve.
 */
#include "engine/ik/LimbIK.h"

#include "engine/ik/IkMath.h"

namespace eng {

void LimbIK::Describe(Schema<LimbIK>& s) {
    s.Field("bone1", &LimbIK::bone1, "upper bone (upper arm, thigh)")
        .Field("bone2", &LimbIK::bone2, "middle bone (forearm, calf)")
        .Field("bone3", &LimbIK::bone3, "end bone (hand, foot)")
        .Field("target", &LimbIK::target, "goal transform; overrides ikPosition and ikRotation")
        .Field("ikPosition", &LimbIK::ikPosition, "goal position in world space")
        .Field("ikRotation", &LimbIK::ikRotation, "goal rotation of the end bone")
        .Field("positionWeight", &LimbIK::positionWeight, "0..1 reach of the goal position")
        .Field("rotationWeight", &LimbIK::rotationWeight, "0..1 match of the goal rotation")
        .Field("bendGoal", &LimbIK::bendGoal, "the middle joint bends toward this transform")
        .Field("bendGoalWeight", &LimbIK::bendGoalWeight, "0..1 pull of the bend goal");
}

void LimbIK::SolveNow() {
    Transform* a = bone1.Get();
    Transform* b = bone2.Get();
    Transform* c = bone3.Get();
    if (!a || !b || !c) return;
    if (Transform* t = target.Get()) SetGoal(t->Position(), t->Rotation());
    // Bend stays zero when there is no bend goal or its weight is zero.
    Vector3 bend = Vec3Zero;
    if (Transform* g = bendGoal.Get(); g && bendGoalWeight > 0) {
        Vector3 current = b->Position() - a->Position();
        // Both ends of the blend are measured from the upper joint. From (0, -1, 0) toward (0, 0,
        // 1) at weight 0.25, bend is (0, -0.75, 0.25).
        bend = Lerp(current, g->Position() - a->Position(), Clamp01(bendGoalWeight));
    }
    ik::SolveTwoBone(*a, *b, *c, ikPosition, Clamp01(positionWeight), bend);
    // This comes last so that the blend starts from the rotation the two-bone solve has left.
    if (rotationWeight > 0) c->SetRotation(Slerp(c->Rotation(), ikRotation, Clamp01(rotationWeight)));
}

}  // namespace eng
