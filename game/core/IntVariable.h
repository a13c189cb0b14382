#pragma once
// A shared int that components read and follow (indicators).
#include "engine/core/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Type.h"

using IntVariableDelegate = eng::Event<int>;

class IntVariable : public eng::Asset {
    ENG_ASSET(IntVariable, eng::Asset)
public:
    static void Describe(eng::Schema<IntVariable>& s) { s.Field("_value", &IntVariable::_value, "starting value"); }

    IntVariableDelegate OnValueChanged;

    int Value() const { return _value; }
    // Raised on every write, also when the value did not change.
    void SetValue(int value) {
        _value = value;
        OnValueChanged.Raise(value);
    }

private:
    int _value = 0;
};
