#pragma once
// Puts a body at a target's place and turn at once (scene hooks, vehicles).
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

class TPRigidbody : public eng::Component {
    ENG_COMPONENT(TPRigidbody, eng::Component)
public:
    static void Describe(eng::Schema<TPRigidbody>& s);

    // Settings
    eng::Ref<eng::Rigidbody> _rigidbody;

    void TP(eng::Transform* target);
};
