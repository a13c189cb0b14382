#pragma once
// The base of the reward cooldown texts: what the ready indicator follows to learn a cooldown ended.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class RewardTimerAbstract : public eng::Component {
    ENG_COMPONENT(RewardTimerAbstract, eng::Component)
public:
    eng::Event<> OnTimerEnds;
};
