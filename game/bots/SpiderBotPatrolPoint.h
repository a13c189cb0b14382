#pragma once
// Marks a home or patrol point of the spider follower; the attention points gather them in child
// order, the first being its home.
#include "engine/core/Component.h"

class SpiderBotPatrolPoint : public eng::Component {
    ENG_COMPONENT(SpiderBotPatrolPoint, eng::Component)
public:
    static void Describe(eng::Schema<SpiderBotPatrolPoint>&) {}
};
