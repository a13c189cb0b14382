#pragma once
// Body armor: adds armor points to the body's health while worn and heals a few points every
// minute (healing past full goes into the armor).
#include "engine/core/Routine.h"
#include "game/core/damage/HealthWithArmor.h"
#include "game/player/BodyImplant.h"

class BodyArmor : public BodyImplant {
    ENG_COMPONENT(BodyArmor, BodyImplant)
public:
    static void Describe(eng::Schema<BodyArmor>& s);

    // Settings
    int _armorValue = 50;
    int _minuteRegen = 5;

    // State
    eng::Ref<HealthWithArmor> health;

    void Setup(BodyController* bodyController) override;
    void Disable() override;

private:
    eng::Routine Regen();
    bool _added = false;
};
