#pragma once
// A wall the second controller climbs while inside this trigger: entering sets it as the climb
// target and starts the climb, leaving goes back to running.
#include "game/core/world/AbstractCharacterTrigger.h"

class ClimbTrigger : public AbstractCharacterTrigger {
    ENG_COMPONENT(ClimbTrigger, AbstractCharacterTrigger)
public:
    static void Describe(eng::Schema<ClimbTrigger>&) {}

protected:
    void OnTriggerEnterHandler() override;
    void OnTriggerExitHandler() override;
};
