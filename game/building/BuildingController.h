#pragma once
// Build mode's hub: other systems reach build mode only through Instance, which is set while the
// hub is enabled (none while it is disabled: readers must ask again rather than keep an old
// answer).
#include "engine/core/Component.h"

class BuildingCreator;
class BuildingBotsLimit;
class BuildingDeleter;
class BuildingPivot;

class BuildingController : public eng::Component {
    ENG_COMPONENT(BuildingController, eng::Component)
public:
    static void Describe(eng::Schema<BuildingController>& s);

    static eng::Ref<BuildingController> Instance;

    eng::Ref<BuildingBotsLimit> BotsLimit;
    eng::Ref<::BuildingCreator> BuildingCreator;
    eng::Ref<::BuildingDeleter> BuildingDeleter;
    eng::Ref<::BuildingPivot> BuildingPivot;

    // The parts through Instance, or none while no hub is enabled.
    static ::BuildingCreator* CreatorS();
    static BuildingBotsLimit* BotsLimitS();

    // A fresh process's state (tests).
    static void ResetStatics() { Instance = nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
