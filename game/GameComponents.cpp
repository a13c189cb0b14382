#include "game/GameComponents.h"

#include "engine/core/Type.h"

// One line per type; the whole game at a glance.
void RegisterGameComponents() {
}
