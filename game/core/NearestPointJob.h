#pragma once
// Distances from a point to each vertex, one vertex index per run.
#include <vector>

#include "engine/core/Math.h"

struct NearestPointJob {
    std::vector<eng::Vector3> Vertices;
    eng::Vector3 TargetPoint{0, 0, 0};
    std::vector<float> Distances;  // as long as Vertices

    // Indices outside either array are skipped.
    void Run(int index);
};
