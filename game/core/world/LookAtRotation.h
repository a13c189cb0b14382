#pragma once
// Turns a transform to face another each frame, world up kept up (a head or a sign facing the
// player). On the target's very position it keeps its last turn.
#include "engine/core/Component.h"

class LookAtRotation : public eng::Component {
    ENG_COMPONENT(LookAtRotation, eng::Component)
public:
    static void Describe(eng::Schema<LookAtRotation>& s);

    // Settings
    eng::Ref<eng::Transform> _t;
    eng::Ref<eng::Transform> _target;

protected:
    void OnFrame() override;
};
