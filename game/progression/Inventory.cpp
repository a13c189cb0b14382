/*
 * Holds the table of items known to the scene, with a count and a prefab for each id, and answers
 * static queries through the single Instance. BuildTable fills it from the selection buttons and
 * then counts the saved unlocks; only after that does OnCreate listen for new ones. A live unlock
 * runs through SetUnlockedItem to AddAndSetItem, which also equips the item. The unlock list has
 * to exist before this component is created, or the saved unlocks are not counted.
 */
#include "game/progression/Inventory.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/arsenal/AbstractItem.h"
#include "game/progression/ItemsUnlocker.h"
#include "game/progression/PlayerEquipment.h"
#include "game/progression/SelectableItemAbstract.h"

eng::Ref<Inventory> Inventory::Instance;
std::string Inventory::SelectedWeapon = "ToolGun";
eng::Event<const std::string&> Inventory::OnItemUnlocked;

void Inventory::Describe(eng::Schema<Inventory>& s) {
    s.Field("_items", &Inventory::_items, "the selection buttons whose items make up the table; empty: every one in the scene");
}

void Inventory::OnCreate() {
    if (Instance && Instance.Get() != this) {
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    BuildTable();
    ItemsUnlocker::OnItemUnlocked.Add(this, &Inventory::SetUnlockedItem);
}

void Inventory::OnDestroy() {
    ItemsUnlocker::OnItemUnlocked.Remove(this, &Inventory::SetUnlockedItem);
    // A duplicate destroyed by OnCreate must not clear the reference to the inventory still in
    // use.
    if (Instance.Get() == this) Instance = nullptr;
}

void Inventory::BuildTable() {
    AvailableItems.clear();
    ItemPrefabs.clear();
    // An empty list means every selection button of the scene, so a new button is one entry.
    if (_items.empty()) {
        std::vector<SelectableItemAbstract*> found;
        eng::World::Get().FindObjectsOfType(found, true);
        // The buttons found are kept in _items, so a later rebuild uses this list and does not
        // search again.
        for (SelectableItemAbstract* b : found) _items.emplace_back(b);
    }
    for (const eng::Ref<SelectableItemAbstract>& button : _items) {
        const SelectableItemAbstract* b = button.Get();
        const std::string id = b ? b->ItemId() : std::string();
        if (id.empty()) {
            eng::Log::Warning("Inventory on '{}': a listed button has no item template; skipped", gameObject().Name());
            continue;
        }
        if (AvailableItems.count(id)) {
            eng::Log::Warning("Inventory on '{}': item '{}' is listed twice; the first button counts", gameObject().Name(), id);
            continue;
        }
        // A count of 0 means known but locked. That differs from an absent id, which AddItemUsingS
        // and SetUnlockedItem turn away.
        AvailableItems[id] = b->_isDefaultAvailable ? 1 : 0;
        ItemPrefabs[id] = b->_itemPrefab;
    }
    if (!ItemsUnlocker::HasList()) {
        eng::Log::Warning("Inventory on '{}': created before the unlock list; saved unlocks are not counted",
                          gameObject().Name());
        return;
    }
    // AddItem is used rather than AddAndSetItem, so restoring saved unlocks skips the Equip call
    // made for a live one.
    for (const std::string& id : ItemsUnlocker::UnlockedItems) AddItem(id);
}

// Gives the prefab of a locked item too; callers that need ownership must ask IsItemAvailableS.
// Null means no inventory, an unknown id or an empty template reference.
eng::GameObject* Inventory::GetItemS(const std::string& id) {
    Inventory* inv = Instance.Get();
    if (!inv) return nullptr;
    auto it = inv->ItemPrefabs.find(id);
    return it == inv->ItemPrefabs.end() ? nullptr : it->second.Get();
}

bool Inventory::IsItemAvailableS(const std::string& id) { return GetItemCountS(id) > 0; }

// Returns 0 for an unknown id, for a locked item and when there is no inventory, so the result
// can't tell these apart.
int Inventory::GetItemCountS(const std::string& id) {
    Inventory* inv = Instance.Get();
    if (!inv) return 0;
    auto it = inv->AvailableItems.find(id);
    return it == inv->AvailableItems.end() ? 0 : it->second;
}

int Inventory::AddItemUsingS(const std::string& id, int count) {
    Inventory* inv = Instance.Get();
    if (!inv) return -1;
    auto it = inv->AvailableItems.find(id);
    if (it == inv->AvailableItems.end()) return -1;
    // Raised before the count changes, so a listener that asks for the count still gets the old
    // one.
    OnItemUnlocked.Raise(id);
    // Looked up again: a listener may have changed the table.
    it = inv->AvailableItems.find(id);
    if (it == inv->AvailableItems.end()) return -1;
    // Saturates: a huge grant must not wrap an owned item back to locked.
    const long long sum = static_cast<long long>(it->second) + count;
    it->second = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    return it->second;
}

void Inventory::SetUnlockedItem(const std::string& id) {
    // Unlocks can name items that have no button in this scene; those are ignored here and not
    // equipped.
    if (AvailableItems.count(id)) AddAndSetItem(id);
}

void Inventory::AddAndSetItem(const std::string& id) {
    AddItem(id);
    auto it = ItemPrefabs.find(id);
    if (it != ItemPrefabs.end()) PlayerEquipment::Equip(it->second.Get(), true);
}

void Inventory::ResetStatics() {
    Instance = nullptr;
    SelectedWeapon = "ToolGun";
    // Assigning a fresh event drops all listeners, so anything that outlives the reset has to
    // subscribe again.
    OnItemUnlocked = {};
}
