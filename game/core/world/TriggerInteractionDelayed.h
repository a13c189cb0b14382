#pragma once
// Uses an IInteractable once the player has stayed inside for `_delay` seconds of game time;
// walking out before that cancels it. OnInteractionStart tells a progress bar how long it takes.
#include "engine/core/Routine.h"
#include "game/core/IInteractable.h"
#include "game/core/world/AbstractCharacterTrigger.h"

class TriggerInteractionDelayed : public AbstractCharacterTrigger {
    ENG_COMPONENT(TriggerInteractionDelayed, AbstractCharacterTrigger)
public:
    static void Describe(eng::Schema<TriggerInteractionDelayed>& s);

    // Settings
    eng::Ref<eng::Component> _targetInteractable;  // an IInteractable
    float _delay = 0;

    // State
    eng::RoutineHandle _delayCoroutine;

    eng::Event<float> OnInteractionStart;

    IInteractable* TargetInteractable() const;
    void StartDelay();
    bool Counting() const { return _delayCoroutine.Running(); }

protected:
    void OnTriggerEnterHandler() override { StartDelay(); }
    void OnTriggerExitHandler() override;

private:
    eng::Routine Countdown();
};
