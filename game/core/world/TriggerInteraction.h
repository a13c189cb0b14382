#pragma once
// Uses an IInteractable (a loot box) when the player walks into this trigger.
#include "game/core/IInteractable.h"
#include "game/core/world/AbstractCharacterTrigger.h"

class TriggerInteraction : public AbstractCharacterTrigger {
    ENG_COMPONENT(TriggerInteraction, AbstractCharacterTrigger)
public:
    static void Describe(eng::Schema<TriggerInteraction>& s);

    // Settings: an object or component implementing IInteractable.
    eng::Ref<eng::Component> _targetInteractable;

    // None when the target does not implement it.
    IInteractable* TargetInteractable() const;

protected:
    void OnTriggerEnterHandler() override;
};
