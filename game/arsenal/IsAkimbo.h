#pragma once
// Marks a weapon that is held twice (one in each hand); the quick selector reads it.
#include "engine/core/Component.h"

class IsAkimbo : public eng::Component {
    ENG_COMPONENT(IsAkimbo, eng::Component)
};
