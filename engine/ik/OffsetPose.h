#pragma once
// A fixed pose offset on a full-body solver (the weapon hand's hold), scaled by a weight.
#include "engine/ik/FullBodyIK.h"

namespace eng {

class OffsetPose : public Component {
    ENG_COMPONENT(OffsetPose, Component)
public:
    static void Describe(Schema<OffsetPose>& s);

    // Settings
    Ref<FullBodyIK> ik;
    float weight = 1;
    FullBodyEffector effector = FullBodyEffector::RightHand;
    Vector3 offset{0, 0, 0};  // in the character root's axes

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Modify();
    Ref<FullBodyIK> _hooked;
};

}  // namespace eng
