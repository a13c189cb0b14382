#pragma once
// Drops a fresh copy of a body at a point (a crate from a hatch): made kinematic where the point
// is, let fall two frames later so it starts from rest exactly there.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"

class DropRigidbody : public eng::Component {
    ENG_COMPONENT(DropRigidbody, eng::Component)
public:
    static void Describe(eng::Schema<DropRigidbody>& s);

    // Settings
    eng::Ref<eng::Rigidbody> _rb;  // the body's template
    eng::Ref<eng::Transform> targetPos;

    void Detach();

private:
    eng::Routine DropNextStep();
};
