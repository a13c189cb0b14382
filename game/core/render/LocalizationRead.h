#pragma once
// Reads the localization sheets at start, for scenes that run without the sync (a scene started
// on its own), so their first texts do not each wait for the reading.
#include "engine/core/Component.h"

class LocalizationRead : public eng::Component {
    ENG_COMPONENT(LocalizationRead, eng::Component)
public:
    static void Describe(eng::Schema<LocalizationRead>&) {}

protected:
    void OnStart() override;
};
