/*
 * Turns trigger contacts into events. The barrier event is latched by IsContactedBarrier until a
 * barrier leaves, while the character event is raised on each entry of a collider that carries a
 * CharacterPuppet.
 */
#include "game/bots/BotBarrierChecker.h"

#include "game/bots/Barrier.h"
#include "game/player/CharacterPuppet.h"

void BotBarrierChecker::Describe(eng::Schema<BotBarrierChecker>& s) {
    s.Op("Activate", &BotBarrierChecker::Activate).Op("Deactivate", &BotBarrierChecker::Deactivate);
}

void BotBarrierChecker::OnTriggerEnter(eng::Collider& other) {
    if (other.GetComponent<Barrier>()) {
        if (!IsContactedBarrier) {
            IsContactedBarrier = true;
            OnContacted.Raise();
        }
    }
    if (other.GetComponent<CharacterPuppet>()) OnCharacterContacted.Raise();
}

void BotBarrierChecker::OnTriggerExit(eng::Collider& other) {
    if (other.GetComponent<Barrier>()) IsContactedBarrier = false;
}
