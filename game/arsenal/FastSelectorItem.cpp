/*
 * Stores a weapon template with its akimbo flag and draws it as a slot of the quick row.
 * SetupWeapon replaces the template and redraws; ApplyWeapon hands the template to the player's
 * weapon slot, whose creation event leads back to the panel that keeps the row's order and
 * selection. Missing UI references are skipped one by one, so a slot may have just some of its
 * parts.
 */
#include "game/arsenal/FastSelectorItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/TextureCache.h"
#include "game/arsenal/AbstractWeapon.h"
#include "game/arsenal/ItemIconHolder.h"
#include "game/arsenal/ToolGun.h"
#include "game/building/BuildingCreator.h"
#include "game/player/UserControlThirdPerson.h"
#include "game/player/WeaponController.h"

void FastSelectorItem::Describe(eng::Schema<FastSelectorItem>& s) {
    s.Field("Weapon", &FastSelectorItem::Weapon, "weapon template of this slot (slot 0: the gravity gun)")
        .Field("IsAkimbo", &FastSelectorItem::IsAkimbo, "equip it with an akimbo twin")
        .Field("_icon", &FastSelectorItem::_icon, "the weapon's icon")
        .Field("_nameField", &FastSelectorItem::_nameField, "the weapon's name")
        .Field("_back", &FastSelectorItem::_back, "the rectangle behind the icon")
        .Field("_selectionFrame", &FastSelectorItem::_selectionFrame, "shown while this slot is selected")
        .Op("ApplyWeapon", &FastSelectorItem::ApplyWeapon);
}

void FastSelectorItem::OnCreate() {
    _buildingCreator = eng::World::Get().FindObjectOfType<BuildingCreator>(true);
    // A template set in the scene is drawn here; a slot that starts empty waits for SetupWeapon.
    if (Weapon) RefreshIcon();
}

bool FastSelectorItem::Holds(const eng::GameObject* weaponTemplate) const {
    const eng::GameObject* mine = Weapon.Get();
    if (!mine || !weaponTemplate) return false;
    if (mine == weaponTemplate) return true;
    // A template loaded twice is still the same weapon: compare the item ids.
    const auto* a = mine->GetComponent<AbstractWeapon>();
    const auto* b = weaponTemplate->GetComponent<AbstractWeapon>();
    // Two empty ids do not count as a match, or unrelated templates without an id would be taken
    // for one weapon.
    return a && b && !a->InventoryName.empty() && a->InventoryName == b->InventoryName;
}

void FastSelectorItem::ApplyWeapon() {
    eng::GameObject* weapon = Weapon.Get();
    if (!weapon) return;
    if (UserControlThirdPerson* p = UserControlThirdPerson::Player.Get())
        if (WeaponController* slot = p->GetComponent<WeaponController>()) slot->CreateAndChangeWeapon(weapon, IsAkimbo);
    if (!weapon->GetComponent<ToolGun>())
        if (BuildingCreator* c = _buildingCreator.Get()) c->CancelBuild();
    // This lights the frame of this slot alone; clearing the others is the work of
    // FastSelectorPanel::Select.
    SetSelected(true);
}

void FastSelectorItem::SetSelected(bool selected) {
    if (eng::GameObject* f = _selectionFrame.Get()) f->SetActive(selected);
}

void FastSelectorItem::SetupWeapon(eng::GameObject* weaponTemplate, bool isAkimbo) {
    Weapon = weaponTemplate;
    IsAkimbo = isAkimbo;
    RefreshIcon();
}

void FastSelectorItem::RefreshIcon() {
    eng::GameObject* weapon = Weapon.Get();
    if (!weapon) return;
    // The name is set before the icon holder is looked up, so a weapon without a holder still gets
    // its name shown.
    if (eng::ui::Text* name = _nameField.Get())
        if (auto* w = weapon->GetComponent<AbstractWeapon>()) name->text = w->DisplayName;
    const ItemIconHolder* holder = weapon->GetComponent<ItemIconHolder>();
    if (!holder) return;
    if (eng::ui::Image* icon = _icon.Get()) {
        icon->sprite = holder->Sprite;
        // Opaque white leaves the sprite's own colours unchanged and removes any tint or
        // transparency the image had before.
        icon->color = {1, 1, 1, 1};
        if (const auto& sprite = eng::TextureCache::GetSprite(holder->Sprite)) {
            const eng::Vector4 px = sprite->PixelRect();
            // The size follows the sprite's pixels, so icons keep their proportions: 200 by 100
            // pixels become 130 by 65.
            if (auto* rt = icon->GetComponent<eng::ui::RectTransform>()) rt->SetSize({px.z * kIconScale, px.w * kIconScale});
        }
    }
    if (eng::ui::RectTransform* back = _back.Get()) {
        // The width is derived from the height, not from the current width, so repeated refreshes
        // do not widen it further: a height of 80 gives 160 for a wide weapon and 80 for another.
        const float h = back->sizeDelta().y;
        back->SetSize({holder->IsWide ? 2 * h : h, h});
    }
}
