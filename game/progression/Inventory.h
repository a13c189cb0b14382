#pragma once
// The item table, rebuilt each time the game scene starts: a count per item id (available while
// above 0) and its template, one entry per selection button of `_items`. Saved unlocks count once
// each; an unlock during play counts the item and equips it on the player at once. It reads the
// unlock list when created, so the scene lists the ItemsUnlocker before it; created without one
// it warns and counts only the buttons' defaults.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class SelectableItemAbstract;

class Inventory : public eng::Component {
    ENG_COMPONENT(Inventory, eng::Component)
public:
    static void Describe(eng::Schema<Inventory>& s);

    static eng::Ref<Inventory> Instance;
    // Id of the weapon the weapon slot created last.
    static std::string SelectedWeapon;
    // Raised on every count increase of a known id, before the count changes.
    static eng::Event<const std::string&> OnItemUnlocked;

    // Settings: empty takes every selection button of the scene, in scene order.
    std::vector<eng::Ref<SelectableItemAbstract>> _items;

    // Run-time state
    std::map<std::string, int> AvailableItems;
    std::map<std::string, eng::Ref<eng::GameObject>> ItemPrefabs;

    // Static operations work on Instance; without one nothing is known.
    static eng::GameObject* GetItemS(const std::string& id);
    static bool IsItemAvailableS(const std::string& id);
    static int GetItemCountS(const std::string& id);
    // New count, or -1 for an unknown id.
    static int AddItemUsingS(const std::string& id, int count);
    void AddItem(const std::string& id) { AddItemUsingS(id, 1); }
    // Follows every permanent unlock: counts a known id and equips it.
    void SetUnlockedItem(const std::string& id);
    void AddAndSetItem(const std::string& id);

    // A fresh process's state (tests).
    static void ResetStatics();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void BuildTable();
};
