#pragma once
// Two-bone limb: an arm or a leg reaching a goal position and rotation, bent toward a hint.
// The weapon animation puts the left hand on the weapon grip with it.
#include "engine/ik/IKSolver.h"

namespace eng {

class LimbSolver : public IKSolver {
    ENG_COMPONENT(LimbSolver, IKSolver)
public:
    static void Describe(Schema<LimbSolver>& s);

    // Settings
    Ref<Transform> bone1;  // upper arm or thigh
    Ref<Transform> bone2;  // forearm or calf
    Ref<Transform> bone3;  // hand or foot
    Ref<Transform> target; // when set, the goal follows it
    Vector3 ikPosition{0, 0, 0};
    Quaternion ikRotation = QuatIdentity();
    float positionWeight = 1;
    float rotationWeight = 0;
    Ref<Transform> bendGoal;  // the middle joint bends toward it
    float bendGoalWeight = 0;

    void SetGoal(const Vector3& position, const Quaternion& rotation) {
        ikPosition = position;
        ikRotation = rotation;
    }

protected:
    void SolveNow() override;
};

}  // namespace eng
