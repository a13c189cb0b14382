#pragma once
// Mechanical legs: walking is replaced, the hover spring and probe take the implant's values and
// an optional backpack hangs on the spine. It does not turn hover flight on.
#include "game/player/LegsImplant.h"

class FullMechanicLegs : public LegsImplant {
    ENG_COMPONENT(FullMechanicLegs, LegsImplant)
public:
    static void Describe(eng::Schema<FullMechanicLegs>& s);

    // Settings
    float _hoverHeight = 0.5f;
    float _hoverSpring = 100;
    float _hoverDamper = 10;
    float spherecastRadius = 0.5f;
    float _airSpeed = -1;  // below 0: the mover keeps its own
    eng::Ref<eng::GameObject> _backpackPrefab;

    // State
    eng::Ref<eng::GameObject> _backpack;

    void Setup(CharacterThirdPerson* character, LegsController* legsController) override;
    void Run(CharacterThirdPerson*) override {}
    void Disable() override;
};
