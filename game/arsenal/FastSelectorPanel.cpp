/*
 * Keeps the quick row in step with the weapons the player equips. The weapon slot's creation event
 * calls Add, which finds the slot that already holds the weapon, an empty one or the least
 * recently used one, then updates the order and the selection frame. OnStart adds the weapon
 * already in hand before it subscribes. _changeOrder holds slot indices, oldest at the front, and
 * slot 0 stays out of it so that it is not replaced.
 */
#include "game/arsenal/FastSelectorPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/arsenal/FastSelectorItem.h"
#include "game/arsenal/HorizontalGrid.h"
#include "game/arsenal/IsAkimbo.h"
#include "game/player/UserControlThirdPerson.h"
#include "game/player/WeaponController.h"
#include "game/progression/Inventory.h"

void FastSelectorPanel::Describe(eng::Schema<FastSelectorPanel>& s) {
    s.Field("_grid", &FastSelectorPanel::_grid, "lays the slots out")
        .Field("_items", &FastSelectorPanel::_items, "the slots; slot 0 holds the gravity gun")
        .Op("Select", &FastSelectorPanel::Select)
        .Op("Subscribe", static_cast<void (FastSelectorPanel::*)()>(&FastSelectorPanel::Subscribe));
}

void FastSelectorPanel::OnCreate() {
    if (Instance && Instance.Get() != this) {
        eng::World::Get().Destroy(&gameObject());
        return;
    }
    Instance = this;
    _changeOrder.clear();
    if (!_items.empty())
        if (FastSelectorItem* first = _items[0].Get()) first->SetSelected(true);
}

void FastSelectorPanel::OnStart() {
    // A duplicate panel that lost in OnCreate must not subscribe as well.
    if (Instance.Get() != this) return;
    UserControlThirdPerson* player = UserControlThirdPerson::Player.Get();
    WeaponController* slot = player ? player->GetComponent<WeaponController>() : nullptr;
    if (!slot) {
        eng::Log::Warning("FastSelectorPanel: no player weapon slot to follow");
        return;
    }
    if (AbstractWeapon* held = slot->Weapon.Get()) {
        // The held weapon is a live copy, while slots store templates, so its template is looked
        // up by item id.
        eng::GameObject* t = Inventory::GetItemS(held->InventoryName);
        FastSelectorItem* gravity = _items.empty() ? nullptr : _items[0].Get();
        const bool isGravity = gravity && gravity->Holds(t);
        if (t && !isGravity) Add(t, held->GetComponent<IsAkimbo>() != nullptr);
    }
    Subscribe();
}

void FastSelectorPanel::Subscribe() {
    UserControlThirdPerson* player = UserControlThirdPerson::Player.Get();
    WeaponController* slot = player ? player->GetComponent<WeaponController>() : nullptr;
    // Dropping the old subscription first keeps a repeated call from adding each weapon twice;
    // with no player slot found, the panel ends up following nothing.
    if (WeaponController* old = _slot.Get()) old->OnWeaponCreated.Remove(this, &FastSelectorPanel::Add);
    _slot = slot;
    if (slot) slot->OnWeaponCreated.Add(this, &FastSelectorPanel::Add);
}

void FastSelectorPanel::OnDestroy() {
    if (WeaponController* slot = _slot.Get()) slot->OnWeaponCreated.Remove(this, &FastSelectorPanel::Add);
    if (Instance.Get() == this) Instance = nullptr;
}

void FastSelectorPanel::Add(eng::GameObject* weaponTemplate, bool isAkimbo) {
    if (!weaponTemplate || _items.empty()) return;
    FastSelectorItem* gravity = _items[0].Get();
    if (gravity && gravity->Holds(weaponTemplate)) {
        Select(0);
        return;
    }
    // Slots fill from the left and Add does not empty any, so the search meets a slot with the
    // same weapon before it reaches the first empty one.
    for (int i = 1; i < static_cast<int>(_items.size()); ++i) {
        FastSelectorItem* item = _items[static_cast<size_t>(i)].Get();
        if (!item) continue;
        if (item->Holds(weaponTemplate)) {
            Touch(i);
            Select(i);
            return;
        }
        if (!item->Weapon) {
            _changeOrder.push_back(i);
            Select(i);
            Fill(i, weaponTemplate, isAkimbo);
            return;
        }
    }
    if (_changeOrder.empty()) return;  // a row of slot 0 alone
    // With slots 1 to 3 full and the order 1, 2, 3, equipping slot 1's weapon again gives 2, 3, 1.
    // A new weapon then replaces slot 2 and leaves 3, 1, 2.
    const int oldest = _changeOrder.front();
    Touch(oldest);
    Select(oldest);
    Fill(oldest, weaponTemplate, isAkimbo);
}

// Moves an index to the back of the order; erasing it first keeps the index from appearing twice.
void FastSelectorPanel::Touch(int index) {
    auto it = std::find(_changeOrder.begin(), _changeOrder.end(), index);
    if (it != _changeOrder.end()) _changeOrder.erase(it);
    _changeOrder.push_back(index);
}

void FastSelectorPanel::Fill(int index, eng::GameObject* weaponTemplate, bool isAkimbo) {
    if (FastSelectorItem* item = _items[static_cast<size_t>(index)].Get()) item->SetupWeapon(weaponTemplate, isAkimbo);
    // The grid is laid out after the slot's setup because a wide weapon changes the width of the
    // slot's back.
    if (HorizontalGrid* grid = _grid.Get()) grid->PlaceItems();
}

// An index that matches no slot, such as -1, clears all the frames.
void FastSelectorPanel::Select(int index) {
    for (size_t i = 0; i < _items.size(); ++i)
        if (FastSelectorItem* item = _items[i].Get()) item->SetSelected(static_cast<int>(i) == index);
}
