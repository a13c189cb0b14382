/*
 * Each run writes just its own slot of Distances, which must be sized before the first run.
 */
#include "game/core/NearestPointJob.h"

void NearestPointJob::Run(int index) {
    if (index < 0) return;
    size_t i = static_cast<size_t>(index);
    if (i >= Vertices.size() || i >= Distances.size()) return;
    Distances[i] = eng::Distance(TargetPoint, Vertices[i]);
}
