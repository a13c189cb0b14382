#pragma once
// Moves its object under another parent when a scene binding calls Apply, keeping its world pose.
#include "engine/core/Component.h"

class Reparent : public eng::Component {
    ENG_COMPONENT(Reparent, eng::Component)
public:
    static void Describe(eng::Schema<Reparent>& s);

    // Settings
    eng::Ref<eng::Transform> _targetParent;

    void Apply();
};
