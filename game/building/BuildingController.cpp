/*
 * Publishes the enabled hub through a static reference and resolves build mode's parts from it on
 * each call. The static getters give null both without a hub and when the hub's own reference is
 * empty, so callers check the result.
 */
#include "game/building/BuildingController.h"

#include "game/building/BuildingBotsLimit.h"
#include "game/building/BuildingCreator.h"
#include "game/building/BuildingDeleter.h"
#include "game/building/BuildingPivot.h"

eng::Ref<BuildingController> BuildingController::Instance;

void BuildingController::Describe(eng::Schema<BuildingController>& s) {
    s.Field("BotsLimit", &BuildingController::BotsLimit, "the live bot count")
        .Field("BuildingCreator", &BuildingController::BuildingCreator, "the placer of built objects")
        .Field("BuildingDeleter", &BuildingController::BuildingDeleter, "deletes what is under the aim point")
        .Field("BuildingPivot", &BuildingController::BuildingPivot, "the build cursor");
}

void BuildingController::OnEnable() { Instance = this; }

void BuildingController::OnDisable() {
    // A hub clears the reference just when it is its own: if B was enabled after A, disabling A
    // leaves B reachable.
    if (Instance.Get() == this) Instance = nullptr;
}

::BuildingCreator* BuildingController::CreatorS() {
    BuildingController* hub = Instance.Get();
    return hub ? hub->BuildingCreator.Get() : nullptr;
}

BuildingBotsLimit* BuildingController::BotsLimitS() {
    BuildingController* hub = Instance.Get();
    return hub ? hub->BotsLimit.Get() : nullptr;
}
