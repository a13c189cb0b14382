#pragma once
// A leg of any number of joints reaching a foot goal (the Titan's procedural legs). Its points are
// the chain's joints, the last being the foot end; OnPostUpdate follows every solve.
#include <vector>

#include "engine/ik/IKSolver.h"

namespace eng {

class LegSolver : public IKSolver {
    ENG_COMPONENT(LegSolver, IKSolver)
public:
    static void Describe(Schema<LegSolver>& s);

    // Settings
    std::vector<Ref<Transform>> points;  // hip first, foot end last
    Vector3 ikPosition{0, 0, 0};
    float positionWeight = 1;
    int iterations = 8;
    float tolerance = 0.001f;

    Transform* LastPoint() const;

protected:
    void OnCreate() override;
    void SolveNow() override;

private:
    std::vector<Transform*> _chain;
    std::vector<Vector3> _positions;
    std::vector<float> _lengths;
};

}  // namespace eng
