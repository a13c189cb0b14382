#pragma once
// A leg implant: an item the leg slot hangs on the player's legs.
#include "game/arsenal/AbstractItem.h"

class LegsImplant : public AbstractItem {
    ENG_COMPONENT(LegsImplant, AbstractItem)
};
