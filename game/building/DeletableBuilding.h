#pragma once
// Lets build mode's delete remove this object (built props and bots).
#include "engine/core/Component.h"
#include "game/building/IDeletable.h"

class DeletableBuilding : public eng::Component, public IDeletable {
    ENG_COMPONENT(DeletableBuilding, eng::Component)
public:
    static void Describe(eng::Schema<DeletableBuilding>& s);

    void Delete() override;
};
