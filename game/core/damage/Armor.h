#pragma once
// Armor points in front of a HealthWithArmor's hit points; published for the armor bar.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/damage/IPublicValue.h"

class Armor : public eng::Component, public IPublicValue<int> {
    ENG_COMPONENT(Armor, eng::Component)
public:
    static void Describe(eng::Schema<Armor>& s);

    // Settings
    int MaxValue = 0;

    int Value() const override { return _value; }
    // Clamps to 0 … MaxValue and reports value × 1000 / _totalValue, on every write.
    void SetValue(int value);
    eng::Event<int>& OnValueChanged() override { return _onValueChanged; }
    void SetOnValueChanged(const eng::Event<int>& e) override { _onValueChanged = e; }

    int TotalValue() const { return _totalValue; }

private:
    // Settings
    int _totalValue = 1000;

    // State
    int _value = 0;
    eng::Event<int> _onValueChanged;
};
