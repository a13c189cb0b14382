/*
 * Draws in two passes, first counting the live points and then walking to the chosen one.
 */
#include "game/core/world/CharSpawnPoints.h"

#include "engine/core/Random.h"

void CharSpawnPoints::Describe(eng::Schema<CharSpawnPoints>& s) {
    s.Field("_points", &CharSpawnPoints::_points, "the spawn points")
        .Op("EnableThis", &CharSpawnPoints::EnableThis);
}

eng::Transform* CharSpawnPoints::GetRandomPoint() {
    CharSpawnPoints* set = CurrentInstance.Get();
    if (!set) return nullptr;
    // Points destroyed since are skipped, never handed out.
    int alive = 0;
    for (const auto& p : set->_points) alive += p ? 1 : 0;
    if (alive == 0) return nullptr;
    // Counts live points only: with A, a destroyed B and C, a pick of 1 passes A, skips B without
    // counting it and returns C.
    int pick = eng::Random::Range(0, alive);
    for (const auto& p : set->_points)
        if (p && pick-- == 0) return p.Get();
    return nullptr;
}
