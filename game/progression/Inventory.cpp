#include "game/progression/Inventory.h"

eng::Ref<Inventory> Inventory::Instance;
std::string Inventory::SelectedWeapon = "ToolGun";
eng::Event<const std::string&> Inventory::OnItemUnlocked;

eng::GameObject* Inventory::GetItemS(const std::string& id) {
    Inventory* inv = Instance.Get();
    if (!inv) return nullptr;
    auto it = inv->ItemPrefabs.find(id);
    return it == inv->ItemPrefabs.end() ? nullptr : it->second.Get();
}

bool Inventory::IsItemAvailableS(const std::string& id) { return GetItemCountS(id) > 0; }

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
    OnItemUnlocked.Raise(id);
    it->second += count;
    return it->second;
}

void Inventory::ResetStatics() {
    Instance = nullptr;
    SelectedWeapon = "ToolGun";
    OnItemUnlocked = {};
}
