#pragma once
// A fixed pose offset on a full-body solver (the weapon hand's hold), scaled by a weight.
#include "engine/ik/FullBodySolver.h"

namespace eng {

class PoseOffset : public Component {
    ENG_COMPONENT(PoseOffset, Component)
public:
    static void Describe(Schema<PoseOffset>& s);

    // Settings
    Ref<FullBodySolver> ik;
    float weight = 1;
    FullBodyEffector effector = FullBodyEffector::RightHand;
    Vector3 offset{0, 0, 0};  // in the character root's axes

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Modify();
    Ref<FullBodySolver> _hooked;
};

}  // namespace eng
