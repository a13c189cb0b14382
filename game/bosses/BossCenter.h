#pragma once
// Marks the centre of a boss arena; it carries nothing.
#include "engine/core/Component.h"

class BossCenter : public eng::Component {
    ENG_COMPONENT(BossCenter, eng::Component)
public:
    static void Describe(eng::Schema<BossCenter>&) {}
};
