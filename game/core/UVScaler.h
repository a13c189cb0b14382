#pragma once
// Keeps a mesh's original UVs in the scene data; no behaviour of its own.
#include <vector>

#include "engine/core/Component.h"

class UVScaler : public eng::Component {
    ENG_COMPONENT(UVScaler, eng::Component)
public:
    static void Describe(eng::Schema<UVScaler>& s) {
        s.Field("_UVsDefault", &UVScaler::_UVsDefault, "original UVs, kept with the scene");
    }

private:
    std::vector<eng::Vector2> _UVsDefault;
};
