#pragma once
// Turns a bone chain so that an aimed transform (a weapon's muzzle) points along its axis at a
// target. The weapons' aim, the bosses' aimed guns and the Titan's arms use it.
#include <vector>

#include "engine/ik/IKSolver.h"

namespace eng {

class AimSolver : public IKSolver {
    ENG_COMPONENT(AimSolver, IKSolver)
public:
    static void Describe(Schema<AimSolver>& s);

    // Settings
    std::vector<Ref<Transform>> bones;  // root of the chain first
    Ref<Transform> aimTransform;        // the aimed transform
    Vector3 axis{0, 0, 1};              // its local axis that should point at the target
    Ref<Transform> target;              // when set, ikPosition follows it
    Vector3 ikPosition{0, 0, 1};
    float positionWeight = 1;
    int iterations = 4;

protected:
    void SolveNow() override;

private:
    std::vector<Transform*> _chain;  // scratch, reused
};

}  // namespace eng
