/*
 * Gives the player the chosen leg implant, but only after the base Select accepts the press;
 * SelectUI and the analytics event follow whether or not a leg slot was found.
 */
#include "game/progression/SelectLegs.h"

#include "game/analytics/AnalyticsSender.h"
#include "game/player/LegsController.h"
#include "game/player/LegsImplant.h"
#include "game/progression/Inventory.h"
#include "game/progression/PlayerEquipment.h"

bool SelectLegs::Select() {
    if (!Super::Select()) return false;
    const std::string id = ItemId();
    eng::GameObject* t = Inventory::GetItemS(id);
    if (LegsController* slot = PlayerEquipment::Legs()) slot->SetImplant(t && t->GetComponent<LegsImplant>() ? t : nullptr);
    SelectUI();
    AnalyticsSender::SendEvent(AnalyticsEventType::ItemSelected, "item", id);
    return true;
}
