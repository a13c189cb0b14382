/*
 * Publishes both switches as named operations; IsActivated itself is not a schema field.
 */
#include "game/core/world/ArenaPoint.h"

void ArenaPoint::Describe(eng::Schema<ArenaPoint>& s) {
    s.Op("Activate", &ArenaPoint::Activate).Op("Deactivate", &ArenaPoint::Deactivate);
}
