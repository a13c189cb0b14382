#pragma once
// A shared list of floats set in its asset file.
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Type.h"

class FloatArrayVariable : public eng::Asset {
    ENG_ASSET(FloatArrayVariable, eng::Asset)
public:
    static void Describe(eng::Schema<FloatArrayVariable>& s) {
        s.Field("Values", &FloatArrayVariable::Values, "the floats");
    }

    std::vector<float> Values;
};
