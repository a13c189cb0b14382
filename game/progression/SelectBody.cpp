/*
 * Puts the chosen body implant on the player once the base Select has accepted the press, then
 * calls SelectUI and reports the choice, even when there is no player to wear it.
 */
#include "game/progression/SelectBody.h"

#include "game/analytics/AnalyticsSender.h"
#include "game/player/BodyController.h"
#include "game/player/BodyImplant.h"
#include "game/progression/Inventory.h"
#include "game/progression/PlayerEquipment.h"

bool SelectBody::Select() {
    if (!Super::Select()) return false;
    const std::string id = ItemId();
    eng::GameObject* t = Inventory::GetItemS(id);
    if (BodyController* slot = PlayerEquipment::Body()) slot->SetImplant(t && t->GetComponent<BodyImplant>() ? t : nullptr);
    SelectUI();
    AnalyticsSender::SendEvent(AnalyticsEventType::ItemSelected, "item", id);
    return true;
}
