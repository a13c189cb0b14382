#pragma once
// A radio backpack: worn for its look, with no effect of its own.
#include "game/player/BodyImplant.h"

class BodyRadioBP : public BodyImplant {
    ENG_COMPONENT(BodyRadioBP, BodyImplant)
public:
    static void Describe(eng::Schema<BodyRadioBP>&) {}
    void Setup(BodyController*) override {}
};
