#pragma once
// Project-wide physics settings: gravity, layer names and the layer collision matrix.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace eng {

struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::array<std::string, 32> layerNames;
    std::array<uint32_t, 32> collides;  // bit b of collides[a]: layers a and b meet
    // Bullet's pools, allocated once when the world is made: past them it allocates per step.
    // One contact manifold per pair of overlapping boxes, touching or not (880 bytes each);
    // one collision algorithm per pair; the solver's arrays for bodies, contact points
    // (three rows each, with friction) and joint rows; the broadphase's table of overlapping
    // pairs (40 bytes each, rounded up to a power of two); and how many working-array blocks of
    // each size from 4 KB to 256 KB are kept in reserve (about 0.5 MB per block of each).
    struct Pools {
        int overlappingPairs = 4096;
        int contactManifolds = 4096;
        int collisionAlgorithms = 4096;
        int solverBodies = 1024;
        int solverContacts = 4096;
        int solverJointRows = 4096;
        int largeBlocks = 2;
    } pools;

    static PhysicsSettings& Get();
    void Reset();
    // Applies a settings document; throws std::runtime_error naming what is wrong.
    void Apply(const Json& j);

    static bool LayersCollide(uint32_t layersA, uint32_t layersB) {
        const PhysicsSettings& s = Get();
        for (uint32_t bits = layersA; bits; bits &= bits - 1) {
            int l = __builtin_ctz(bits);
            if (s.collides[static_cast<size_t>(l)] & layersB) return true;
        }
        return false;
    }
};

}  // namespace eng
