#pragma once
// Build mode's hub: other systems reach build mode only through Instance, which is set while the
// hub is enabled.
#include "engine/core/Component.h"

class BuildingCreator;

class BuildingController : public eng::Component {
    ENG_COMPONENT(BuildingController, eng::Component)
public:
    static void Describe(eng::Schema<BuildingController>& s);

    static eng::Ref<BuildingController> Instance;

    eng::Ref<::BuildingCreator> BuildingCreator;

    // A fresh process's state (tests).
    static void ResetStatics() { Instance = nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
