#pragma once
// A Health with an Armor in front: hits empty the armor before they reach the hit points, and
// healing beyond full spills into the armor. Without an assigned armor it acts as a plain Health.
#include "game/core/damage/Armor.h"
#include "game/core/damage/Health.h"

class HealthWithArmor : public Health {
    ENG_COMPONENT(HealthWithArmor, Health)
public:
    static void Describe(eng::Schema<HealthWithArmor>& s);

    void ApplyDamage(int damage) override;
    void ResetHP() override;
    // Hides Health::Heal: callers holding a plain Health get the plain version.
    void Heal(int amount);
    void AddArmor(int amount);

private:
    // Settings
    eng::Ref<Armor> _armor;
};
