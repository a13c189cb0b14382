#pragma once
// Base of the IK components. An enabled solver is solved by the IK step right after the animation;
// a disabled one is solved only when its owner calls Solve(), which is how the game orders its IK
// after the puppet has written its pose.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {

class IKSolver : public Component {
    ENG_COMPONENT(IKSolver, Component)
public:
    // Solves now, whatever the enabled flag.
    void Solve();

    Event<> OnPreUpdate;
    Event<> OnPostUpdate;

    // Solves every enabled solver in the order they were enabled (the IK module's frame step).
    static void SolveAllEnabled();
    static size_t EnabledCount();

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void SolveNow() = 0;
};

}  // namespace eng
