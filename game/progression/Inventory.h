#pragma once
// The item table, rebuilt each time the game scene starts: a count per item id (available while
// above 0) and its template. The equipment slots read it when they start.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class Inventory : public eng::Component {
    ENG_COMPONENT(Inventory, eng::Component)
public:
    static eng::Ref<Inventory> Instance;
    // Id of the weapon the weapon slot created last.
    static std::string SelectedWeapon;
    // Raised on every count increase of a known id, before the count changes.
    static eng::Event<const std::string&> OnItemUnlocked;

    std::map<std::string, int> AvailableItems;
    std::map<std::string, eng::Ref<eng::GameObject>> ItemPrefabs;

    // Static operations work on Instance; without one nothing is known.
    static eng::GameObject* GetItemS(const std::string& id);
    static bool IsItemAvailableS(const std::string& id);
    static int GetItemCountS(const std::string& id);
    // New count, or -1 for an unknown id.
    static int AddItemUsingS(const std::string& id, int count);
    void AddItem(const std::string& id) { AddItemUsingS(id, 1); }

    // A fresh process's state (tests).
    static void ResetStatics();
};
