#pragma once
// Marks a collider as a weak point: hitscan damage on it is multiplied by Scale and reported as
// a critical hit.
#include "engine/core/Component.h"

class DamageScale : public eng::Component {
    ENG_COMPONENT(DamageScale, eng::Component)
public:
    static void Describe(eng::Schema<DamageScale>& s) {
        s.Field("Scale", &DamageScale::Scale, "damage multiplier on this collider");
    }

    // Settings
    float Scale = 1.5f;
};
