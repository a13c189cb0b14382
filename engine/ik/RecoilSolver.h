#pragma once
// Weapon kick on a full-body solver: each shot pushes the hand (and a little the body) back
// along the aim and the push decays to nothing over `duration`.
#include "engine/ik/FullBodySolver.h"

namespace eng {

class RecoilSolver : public Component {
    ENG_COMPONENT(RecoilSolver, Component)
public:
    static void Describe(Schema<RecoilSolver>& s);

    // Settings
    Ref<FullBodySolver> ik;
    Ref<Transform> aimSpace;  // offsets are in its axes (a weapon's aim); default the character root
    FullBodyEffector effector = FullBodyEffector::RightHand;
    Vector3 handOffset{0, 0.03f, -0.12f};  // per unit magnitude
    Vector3 bodyOffset{0, 0, -0.02f};      // per unit magnitude
    float duration = 0.3f;                 // seconds for a kick to die out
    float maxMagnitude = 3;                // quick shots add up to this

    void Fire(float magnitude);
    // The kick left now (0 once it has died out).
    float Amount() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Modify();
    Ref<FullBodySolver> _hooked;
    double _fireTime = -1e9;
    float _startAmount = 0;
};

}  // namespace eng
