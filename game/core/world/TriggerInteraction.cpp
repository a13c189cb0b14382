/*
 * An entry casts the target to its interface and uses it at once, with no state kept.
 */
#include "game/core/world/TriggerInteraction.h"

void TriggerInteraction::Describe(eng::Schema<TriggerInteraction>& s) {
    s.Field("_targetInteractable", &TriggerInteraction::_targetInteractable, "the IInteractable used on entry");
}

IInteractable* TriggerInteraction::TargetInteractable() const {
    // Cast at each call, so a target changed in play counts from the next entry.
    return dynamic_cast<IInteractable*>(_targetInteractable.Get());
}

void TriggerInteraction::OnTriggerEnterHandler() {
    if (IInteractable* target = TargetInteractable()) target->Interact();
}
