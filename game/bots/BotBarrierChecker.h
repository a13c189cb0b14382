#pragma once
// A bot's trigger that reports barriers and the player's body touching it; hooks for scenes.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"

class BotBarrierChecker : public eng::Component {
    ENG_COMPONENT(BotBarrierChecker, eng::Component)
public:
    static void Describe(eng::Schema<BotBarrierChecker>& s);

    bool IsContactedBarrier = false;
    eng::Event<> OnContacted;
    eng::Event<> OnCharacterContacted;

    void Activate() { gameObject().SetActive(true); }
    void Deactivate() { gameObject().SetActive(false); }
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
};
