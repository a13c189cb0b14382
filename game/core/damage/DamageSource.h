#pragma once
// Who dealt a hit; bosses and bots react differently to the player's hits.
#include "engine/core/GameObject.h"  // EnumNames, for scene files

enum class DamageSource : int { None = 0, Player = 1, Boss = 2 };

template <>
struct eng::EnumNames<DamageSource> {
    static constexpr const char* const kNames[] = {"None", "Player", "Boss"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};
