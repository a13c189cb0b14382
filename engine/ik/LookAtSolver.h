#pragma once
// Turns the spine a little and the head fully toward a point: where a character looks.
#include <vector>

#include "engine/ik/IKSolver.h"

namespace eng {

class LookAtSolver : public IKSolver {
    ENG_COMPONENT(LookAtSolver, IKSolver)
public:
    static void Describe(Schema<LookAtSolver>& s);

    // Settings
    Ref<Transform> head;
    Vector3 headAxis{0, 0, 1};  // the head's local looking axis
    std::vector<Ref<Transform>> spine;  // lowest first
    Ref<Transform> target;
    Vector3 ikPosition{0, 0, 1};
    float positionWeight = 1;
    float bodyWeight = 0.5f;   // share of the turn the spine takes
    float headWeight = 1;      // share of what is left that the head takes

protected:
    void SolveNow() override;
};

}  // namespace eng
