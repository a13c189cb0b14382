/*
 * Filters trigger contacts and passes the counted ones on, first as an event and then to a handler
 * that subclasses can override. Enter and exit use the same test. No tally is kept, so two counted
 * colliders entering raise the event twice.
 */
#include "game/core/world/AbstractCharacterTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/player/CharacterPuppet.h"

void AbstractCharacterTrigger::Describe(eng::Schema<AbstractCharacterTrigger>& s) {
    s.Field("_onlyCharacter", &AbstractCharacterTrigger::_onlyCharacter, "only the player's mover body counts");
}

bool AbstractCharacterTrigger::Counts(const eng::Collider& other) const {
    if (other.IsTrigger() || other.gameObject().Layer() != kCharacterLayer) return false;
    // The search for a CharacterPuppet runs only with _onlyCharacter on; otherwise the test above
    // decides alone.
    return !_onlyCharacter || other.GetComponentInParent<CharacterPuppet>(true);
}

void AbstractCharacterTrigger::OnTriggerEnter(eng::Collider& other) {
    if (!Counts(other)) return;
    eng::Log::Info("AbstractCharacterTrigger");
    OnTriggerEntered.Raise();
    OnTriggerEnterHandler();
}

void AbstractCharacterTrigger::OnTriggerExit(eng::Collider& other) {
    if (!Counts(other)) return;
    OnTriggerExited.Raise();
    OnTriggerExitHandler();
}
