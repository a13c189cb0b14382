#pragma once
// Finds the triangle whose centroid is nearest a point, one triangle index per run, so the
// runs can be spread over frames or workers.
#include <vector>

#include "engine/core/Math.h"

struct VertexData {
    eng::Vector3 position{0, 0, 0};
    int triangleIndex = 0;
};

struct TriangleData {
    int vertex1 = 0;
    int vertex2 = 0;
    int vertex3 = 0;
};

struct FindClosestTriangleJob {
    eng::Vector3 targetPoint{0, 0, 0};
    std::vector<VertexData> vertices;
    std::vector<TriangleData> triangles;
    float closestDistance = 0;
    int closestTriangleIndex = 0;

    // Index 0 always takes the lead; indices out of range, or naming missing vertices, are skipped.
    void Run(int index);
};
