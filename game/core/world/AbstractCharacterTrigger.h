#pragma once
// A trigger volume that reacts only to the player character: a solid collider on layer 8 (and,
// with `_onlyCharacter`, one of the player's mover body). Each counted collider enters on its own.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class AbstractCharacterTrigger : public eng::Component {
    ENG_COMPONENT(AbstractCharacterTrigger, eng::Component)
public:
    static void Describe(eng::Schema<AbstractCharacterTrigger>& s);

    static constexpr int kCharacterLayer = 8;

    // Settings
    bool _onlyCharacter = false;

    // Notifications
    eng::Event<> OnTriggerEntered;
    eng::Event<> OnTriggerExited;

    // Whether a contact with this collider counts.
    bool Counts(const eng::Collider& other) const;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

protected:
    virtual void OnTriggerEnterHandler() {}
    virtual void OnTriggerExitHandler() {}
};
