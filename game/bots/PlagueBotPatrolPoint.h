#pragma once
// Marks a home or patrol point of the plague follower; the attention points gather them in child
// order, the first being its home.
#include "engine/core/Component.h"

class PlagueBotPatrolPoint : public eng::Component {
    ENG_COMPONENT(PlagueBotPatrolPoint, eng::Component)
public:
    static void Describe(eng::Schema<PlagueBotPatrolPoint>&) {}
};
