#pragma once
// Reports the player walking into this volume to analytics ("Trigger_" + the message), at most
// once per `_delay` seconds of game time. The ready routine belongs to the component: when its
// object is switched off meanwhile, the trigger stays quiet for the rest of its life.
#include <string>

#include "engine/core/Routine.h"
#include "game/core/world/AbstractCharacterTrigger.h"

class CharacterTriggerEvent : public AbstractCharacterTrigger {
    ENG_COMPONENT(CharacterTriggerEvent, AbstractCharacterTrigger)
public:
    static void Describe(eng::Schema<CharacterTriggerEvent>& s);

    // Settings
    int _delay = 30;
    std::string _analMessage;

    // State
    bool _isReady = true;

protected:
    void OnTriggerEnterHandler() override;

private:
    eng::Routine Reload();
};
