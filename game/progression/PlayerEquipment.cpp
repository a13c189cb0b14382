/*
 * Finds the player's slots anew on each call and routes a granted item's template to the one it
 * fits. Nothing is cached, so a replaced player is picked up on the next call. Equip chooses by
 * the component found on the template, then changes the slot only if the player has it.
 */
#include "game/progression/PlayerEquipment.h"

#include "game/arsenal/AbstractWeapon.h"
#include "game/player/BodyController.h"
#include "game/player/BodyImplant.h"
#include "game/player/LegsController.h"
#include "game/player/LegsImplant.h"
#include "game/player/UserControlThirdPerson.h"
#include "game/player/WeaponController.h"

namespace {
template <class T>
T* OnPlayer() {
    UserControlThirdPerson* player = UserControlThirdPerson::Player.Get();
    return player ? player->GetComponent<T>() : nullptr;
}
}  // namespace

WeaponController* PlayerEquipment::Weapon() { return OnPlayer<WeaponController>(); }
LegsController* PlayerEquipment::Legs() { return OnPlayer<LegsController>(); }
BodyController* PlayerEquipment::Body() { return OnPlayer<BodyController>(); }

void PlayerEquipment::Equip(eng::GameObject* itemTemplate, bool withBody) {
    if (!itemTemplate) return;
    // The first match wins: a template with both a weapon and a leg implant goes only to the
    // weapon slot, even when that slot is missing.
    if (itemTemplate->GetComponent<AbstractWeapon>()) {
        if (WeaponController* w = Weapon()) w->CreateAndChangeWeapon(itemTemplate, false);
    } else if (itemTemplate->GetComponent<LegsImplant>()) {
        if (LegsController* l = Legs()) l->SetImplant(itemTemplate);
    } else if (withBody && itemTemplate->GetComponent<BodyImplant>()) {
        if (BodyController* b = Body()) b->SetImplant(itemTemplate);
    }
}
