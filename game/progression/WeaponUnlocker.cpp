/*
 * Hands over one item when GetReward is called: it reports the unlock, records it by inventory
 * name and then equips the template.
 */
#include "game/progression/WeaponUnlocker.h"

#include "engine/core/Log.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/arsenal/AbstractItem.h"
#include "game/progression/ItemsUnlocker.h"
#include "game/progression/PlayerEquipment.h"

void WeaponUnlocker::Describe(eng::Schema<WeaponUnlocker>& s) {
    s.Field("_item", &WeaponUnlocker::_item, "the item template unlocked")
        .Op("GetReward", &WeaponUnlocker::GetReward);
}

void WeaponUnlocker::GetReward() {
    eng::GameObject* t = _item.Get();
    const AbstractItem* item = t ? t->GetComponent<AbstractItem>() : nullptr;
    // Covers both an unset template and one without an AbstractItem; nothing is reported, unlocked
    // or equipped then.
    if (!item) {
        eng::Log::Warning("WeaponUnlocker on '{}': no item to unlock", gameObject().Name());
        return;
    }
    AnalyticsSender::SendEvent("weaponUnlocked_" + item->InventoryName);
    ItemsUnlocker::UnlockItemByIdS(item->InventoryName);
    PlayerEquipment::Equip(t, false);
}
