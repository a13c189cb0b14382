#pragma once
// A body implant: an item the body slot hangs on the player's spine.
#include "game/arsenal/AbstractItem.h"

class BodyImplant : public AbstractItem {
    ENG_COMPONENT(BodyImplant, AbstractItem)
};
