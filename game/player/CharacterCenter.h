#pragma once
// Empty marker on the centre of the player's body; shock bots find it by type.
#include "engine/core/Component.h"

class CharacterCenter : public eng::Component {
    ENG_COMPONENT(CharacterCenter, eng::Component)
};
