#pragma once
// The body's renderers by part (L/R left/right, U/D upper/lower), indexing CharRenderersController.
#include "engine/core/Serde.h"

enum class CharRendererElements { LegLD = 0, LegLU = 1, LegRD = 2, LegRU = 3, Body = 4, ArmLU = 5, ArmLD = 6, ArmRU = 7, ArmRD = 8, Head = 9, COUNT = 10 };

template <>
struct eng::EnumNames<CharRendererElements> {
    static constexpr const char* const list[] = {"LegLD", "LegLU", "LegRD", "LegRU", "Body", "ArmLU", "ArmLD", "ArmRU", "ArmRD", "Head", "COUNT"};
    static constexpr const char* const* names = list;
    static constexpr int count = 11;
};
