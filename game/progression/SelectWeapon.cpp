/*
 * Turns a press on a weapon button into a weapon change. The base class first checks that the item
 * is available; then the weapon is created in the player's slot, the group's marks are updated,
 * building is cancelled if needed and the choice is reported. The building creator is kept as a
 * reference and looked up again whenever that reference is empty.
 */
#include "game/progression/SelectWeapon.h"

#include "game/analytics/AnalyticsSender.h"
#include "game/building/BuildingController.h"
#include "game/building/BuildingCreator.h"
#include "game/progression/Inventory.h"
#include "game/progression/PlayerEquipment.h"
#include "game/player/WeaponController.h"

void SelectWeapon::Describe(eng::Schema<SelectWeapon>& s) {
    s.Field("_canBuild", &SelectWeapon::_canBuild, "the weapon may stay selected in build mode")
        .Field("IsAkimbo", &SelectWeapon::IsAkimbo, "a second copy for the other hand");
}

void SelectWeapon::OnCreate() {
    Super::OnCreate();
    _buildingCreator = Creator();
}

// The hub may come up after this button, so a missing creator is looked up again when needed.
BuildingCreator* SelectWeapon::Creator() {
    if (BuildingCreator* c = _buildingCreator.Get()) return c;
    BuildingController* hub = BuildingController::Instance.Get();
    _buildingCreator = hub ? hub->BuildingCreator.Get() : nullptr;
    return _buildingCreator.Get();
}

bool SelectWeapon::Select() {
    if (!Super::Select()) return false;
    const std::string id = ItemId();
    // The weapon already held is refused without a failure event, so false covers both a locked
    // item and a repeated press.
    if (Inventory::SelectedWeapon == id) return false;
    if (WeaponController* slot = PlayerEquipment::Weapon()) slot->CreateAndChangeWeapon(Inventory::GetItemS(id), IsAkimbo);
    SelectUI();
    if (!_canBuild)
        if (BuildingCreator* c = Creator()) c->CancelBuild();
    AnalyticsSender::SendEvent(AnalyticsEventType::ItemSelected, "item", id);
    return true;
}
