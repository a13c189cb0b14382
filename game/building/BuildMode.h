#pragma once
// What build mode is placing: props or bots.
#include "engine/core/GameObject.h"  // EnumNames, for scene files

enum class BuildMode : int { PROPS = 0, BOTS = 1 };

template <>
struct eng::EnumNames<BuildMode> {
    static constexpr const char* const kNames[] = {"PROPS", "BOTS"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 2;
};
