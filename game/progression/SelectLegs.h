#pragma once
// The selection button of a leg implant: pressing it on an available item sets the player's
// leg implant (a template of another kind removes it).
#include "game/progression/SelectableItemAbstract.h"

class SelectLegs : public SelectableItemAbstract {
    ENG_COMPONENT(SelectLegs, SelectableItemAbstract)
public:
    bool Select() override;
};
