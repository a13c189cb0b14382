#pragma once
// The selection button of a body implant: pressing it on an available item sets the player's
// body implant (a template of another kind removes it).
#include "game/progression/SelectableItemAbstract.h"

class SelectBody : public SelectableItemAbstract {
    ENG_COMPONENT(SelectBody, SelectableItemAbstract)
public:
    bool Select() override;
};
