#pragma once
// How IK finds the ground without depending on the physics layer: a ray query that the physics
// side (the puppet module) installs, or that a test supplies.
#include <functional>

#include "engine/core/Math.h"

namespace eng {

struct GroundHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
};

using GroundQuery = std::function<bool(const Vector3& origin, const Vector3& direction, float length, int layerMask,
                                       GroundHit& hit)>;

// The query every grounder uses unless it has its own; empty: nothing is ever hit.
void SetDefaultGroundQuery(GroundQuery q);
const GroundQuery& DefaultGroundQuery();

}  // namespace eng
