#pragma once
// A shared float that collects amounts and hands the total over at once.
#include "engine/core/Asset.h"
#include "engine/core/Type.h"
#include "game/core/FloatVariable.h"

class FloatAccumulatedVar : public eng::Asset {
    ENG_ASSET(FloatAccumulatedVar, eng::Asset)
public:
    static void Describe(eng::Schema<FloatAccumulatedVar>& s) {
        s.Field("Value", &FloatAccumulatedVar::Value, "amount collected so far");
    }

    float Value = 0;
    FloatVariableDelegate OnValueApply;

    void AddToValue(float amount) { Value += amount; }
    // Hands the total to the listeners, then starts collecting again from 0.
    void ValueApply() {
        OnValueApply.Raise(Value);
        Value = 0;
    }
};
