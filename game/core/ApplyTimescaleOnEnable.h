#pragma once
// Holds one time-scale override while enabled (slow-motion zones, menus that pause the world).
#include "engine/core/Component.h"

class ApplyTimescaleOnEnable : public eng::Component {
    ENG_COMPONENT(ApplyTimescaleOnEnable, eng::Component)
public:
    static void Describe(eng::Schema<ApplyTimescaleOnEnable>& s) {
        s.Field("_value", &ApplyTimescaleOnEnable::_value, "time scale held while enabled");
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Settings
    float _value = 1.0f;

    // State
    [[maybe_unused]] float _defaultValue = 1.0f;  // never read
};
