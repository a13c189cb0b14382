/*
 * Exposes Interact by name, so hooks can raise OnInvoke.
 */
#include "game/arsenal/ToolgunInteraction.h"

void ToolgunInteraction::Describe(eng::Schema<ToolgunInteraction>& s) {
    s.Op("Interact", &ToolgunInteraction::Interact);
}
