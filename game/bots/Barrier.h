#pragma once
// Marks a collider that bots' barrier watchers report.
#include "engine/core/Component.h"

class Barrier : public eng::Component {
    ENG_COMPONENT(Barrier, eng::Component)
public:
    static void Describe(eng::Schema<Barrier>&) {}
};
