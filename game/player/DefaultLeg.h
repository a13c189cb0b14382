#pragma once
// The body's own legs: choosing it removes every leg implant (no object is created).
#include "game/player/LegsImplant.h"

class DefaultLeg : public LegsImplant {
    ENG_COMPONENT(DefaultLeg, LegsImplant)
public:
    static void Describe(eng::Schema<DefaultLeg>&) {}
};
