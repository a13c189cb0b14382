#pragma once
// A trigger in the world that knocks humanoid bots down for 3 s and drops kamikaze bots limp.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

class BotKnockTrigger : public eng::Component {
    ENG_COMPONENT(BotKnockTrigger, eng::Component)
public:
    static void Describe(eng::Schema<BotKnockTrigger>&) {}
    void OnTriggerEnter(eng::Collider& other) override;
};
