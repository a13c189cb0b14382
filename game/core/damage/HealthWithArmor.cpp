/*
 * Shares damage and healing between an armor and the inherited hit points. Damage empties the
 * armor first, healing fills the hit points first, and a reset fills both.
 */
#include "game/core/damage/HealthWithArmor.h"

#include <cstdint>

void HealthWithArmor::Describe(eng::Schema<HealthWithArmor>& s) {
    s.Field("_armor", &HealthWithArmor::_armor, "the armor in front of the hit points")
        .Op("Heal", &HealthWithArmor::Heal)
        .Op("AddArmor", &HealthWithArmor::AddArmor);
}

void HealthWithArmor::ApplyDamage(int damage) {
    if (_isInvul) return;
    Armor* armor = _armor.Get();
    int armorValue = armor ? armor->Value() : 0;
    // The armor takes the whole hit: 30 against 50 leaves 20, and no Health event is raised.
    if (armor && damage < armorValue) {
        armor->SetValue(Saturate(static_cast<int64_t>(armorValue) - damage));
        return;
    }
    if (armor) armor->SetValue(0);
    // Only the rest reaches the hit points: 80 damage on 50 armor takes 100 down to 70.
    HP = Saturate(static_cast<int64_t>(HP) - (static_cast<int64_t>(damage) - armorValue));
    _onValueChanged.Raise(PerMille());
    if (HP <= 0) DeathHandler();
    else TakeDamageHandler();
}

void HealthWithArmor::ResetHP() {
    // Filled before the base reset, so OnReset listeners find the armor full.
    if (Armor* armor = _armor.Get()) armor->SetValue(armor->MaxValue);
    Health::ResetHP();
}

void HealthWithArmor::Heal(int amount) {
    int64_t sum = static_cast<int64_t>(HP) + amount;
    // 90 of 100 healed by 25 sums to 115: HP becomes 100 and the armor gains 15.
    if (sum > TotalHP) {
        HP = TotalHP;
        if (Armor* armor = _armor.Get())
            armor->SetValue(Saturate(static_cast<int64_t>(armor->Value()) + (sum - TotalHP)));
    } else {
        HP = Saturate(sum);
    }
    OnHealed.Raise();
    _onValueChanged.Raise(PerMille());
}

// Implants add capacity on setup and take the same amount away when removed.
void HealthWithArmor::AddArmor(int amount) {
    Armor* armor = _armor.Get();
    if (!armor) return;
    int old = armor->Value();
    // The capacity changes before the value: 20 of 50 plus 30 becomes 50 of 80.
    armor->MaxValue = Saturate(static_cast<int64_t>(armor->MaxValue) + amount);
    armor->SetValue(Saturate(static_cast<int64_t>(old) + amount));
}
