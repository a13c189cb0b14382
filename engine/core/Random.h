#pragma once
// One seedable generator for the whole game.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t NextU64();
    static float Value();                     // [0, 1]
    static float Range(float min, float max);  // both ends included
    static int Range(int min, int max);        // upper end excluded; min when max <= min
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
    static Quaternion RotationUniform();
};

}  // namespace eng
