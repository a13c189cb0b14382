#pragma once
// Lends its own volume to a character trigger elsewhere: contacts here count as contacts with the
// target's trigger (one trigger fed by several volumes).
#include "game/core/world/AbstractCharacterTrigger.h"

class CharacterTriggerProvider : public eng::Component {
    ENG_COMPONENT(CharacterTriggerProvider, eng::Component)
public:
    static void Describe(eng::Schema<CharacterTriggerProvider>& s);

    // Settings
    eng::Ref<AbstractCharacterTrigger> _target;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
};
