/*
 * Keeps the running best in the job itself, so the answer is complete once the indices have been
 * run, starting with 0.
 */
#include "game/core/FindClosestTriangleJob.h"

void FindClosestTriangleJob::Run(int index) {
    if (index < 0 || static_cast<size_t>(index) >= triangles.size()) return;
    const TriangleData& t = triangles[static_cast<size_t>(index)];
    const int n = static_cast<int>(vertices.size());
    for (int v : {t.vertex1, t.vertex2, t.vertex3})
        if (v < 0 || v >= n) return;
    eng::Vector3 centroid = (vertices[static_cast<size_t>(t.vertex1)].position +
                             vertices[static_cast<size_t>(t.vertex2)].position +
                             vertices[static_cast<size_t>(t.vertex3)].position) /
                            3.0f;
    float d = eng::Distance(targetPoint, centroid);
    // closestDistance starts at 0, which no distance can be below, so index 0 has to seed it.
    // Distances 5, 7, 3 leave the index at 0, 0, then 2; on a tie the earlier run keeps the lead.
    if (index == 0 || d < closestDistance) {
        closestDistance = d;
        closestTriangleIndex = index;
    }
}
