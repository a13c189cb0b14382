#pragma once
// Marks the object that sits on the player's aim point; the build cursor follows it.
#include "engine/core/Component.h"

class BuildingAimTarget : public eng::Component {
    ENG_COMPONENT(BuildingAimTarget, eng::Component)
public:
    static void Describe(eng::Schema<BuildingAimTarget>&) {}
};
