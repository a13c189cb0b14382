#pragma once
// A start or target spot of an arena stage; lit while its stage runs.
#include "engine/core/Component.h"

class ArenaPoint : public eng::Component {
    ENG_COMPONENT(ArenaPoint, eng::Component)
public:
    static void Describe(eng::Schema<ArenaPoint>& s);

    // Run-time state
    bool IsActivated = false;

    void Activate() { IsActivated = true; }
    void Deactivate() { IsActivated = false; }
};
