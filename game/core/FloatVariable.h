#pragma once
// A shared float that components read and follow (character modifiers, indicators).
#include "engine/core/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Type.h"

using FloatVariableDelegate = eng::Event<float>;

class FloatVariable : public eng::Asset {
    ENG_ASSET(FloatVariable, eng::Asset)
public:
    static void Describe(eng::Schema<FloatVariable>& s) { s.Field("_value", &FloatVariable::_value, "starting value"); }

    FloatVariableDelegate OnValueChanged;

    float Value() const { return _value; }
    // Raised on every write, also when the value did not change.
    void SetValue(float value) {
        _value = value;
        OnValueChanged.Raise(value);
    }

private:
    float _value = 0;
};
