/*
 * Exposes the two event lists to scene data; the handlers in the class do nothing but invoke them.
 */
#include "game/core/world/CharaterTriggerSceneEvent.h"

void CharaterTriggerSceneEvent::Describe(eng::Schema<CharaterTriggerSceneEvent>& s) {
    s.Field("_onTriggerEnter", &CharaterTriggerSceneEvent::_onTriggerEnter, "raised when the player walks in")
        .Field("_onTriggerExit", &CharaterTriggerSceneEvent::_onTriggerExit, "raised when the player walks out");
}
