/*
 * Passes contacts on unchanged to the target trigger, which applies its own rules to them; with no
 * target they are dropped.
 */
#include "game/core/world/CharacterTriggerProvider.h"

void CharacterTriggerProvider::Describe(eng::Schema<CharacterTriggerProvider>& s) {
    s.Field("_target", &CharacterTriggerProvider::_target, "the character trigger that hears this volume's contacts");
}

void CharacterTriggerProvider::OnTriggerEnter(eng::Collider& other) {
    if (AbstractCharacterTrigger* t = _target.Get()) t->OnTriggerEnter(other);
}

// Exits are forwarded like entries, so the target hears both ends of a contact.
void CharacterTriggerProvider::OnTriggerExit(eng::Collider& other) {
    if (AbstractCharacterTrigger* t = _target.Get()) t->OnTriggerExit(other);
}
