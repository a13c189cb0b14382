#include "game/building/BuildingController.h"

#include "game/building/BuildingCreator.h"

eng::Ref<BuildingController> BuildingController::Instance;

void BuildingController::Describe(eng::Schema<BuildingController>& s) {
    s.Field("BuildingCreator", &BuildingController::BuildingCreator, "the placer of built objects");
}

void BuildingController::OnEnable() { Instance = this; }

void BuildingController::OnDisable() {
    if (Instance.Get() == this) Instance = nullptr;
}
