/*
 * Keeps the stock, the dose levels and the selected kind, and passes changes on to the saved
 * values and the ammunition panel. OnCreate loads the stock before it listens for rewards, because
 * a grant is accepted only for a kind already in the map. Adding and taking doses both change the
 * map first, then refresh the panel and save that kind at once. For a boost the level is also its
 * price; for Increasing it is a direction, 1 or -1.
 */
#include "game/arsenal/SyringeManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "game/ads/OnRewardedStatic.h"
#include "game/arsenal/CharacterSyringeApplier.h"
#include "game/arsenal/SyrangeUI.h"

eng::Ref<SyringeManager> SyringeManager::Instance;

void SyringeManager::Describe(eng::Schema<SyringeManager>& s) {
    s.Field("_syringeUI", &SyringeManager::_syringeUI, "the syringe gun's ammunition panel")
        .Field("SelectedSyringe", &SyringeManager::SelectedSyringe, "the kind the syringe gun fires")
        .Op("ShowUIPanel", &SyringeManager::ShowUIPanel)
        .Op("HideUIPanel", &SyringeManager::HideUIPanel)
        .Op("DecreaseSelected", &SyringeManager::DecreaseSelected)
        .Op("UpdateStorageData", &SyringeManager::UpdateStorageData);
}

std::string_view SyringeManager::SyringeName(SyringeType type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kTypeCount) return {};
    return eng::EnumNames<SyringeType>::names[i];
}

// Names are tried first, then the whole id must read as a number: "2" and "+2" give JumpBoost,
// while "2x", "+" and an empty id give none.
std::optional<SyringeType> SyringeManager::ParseType(std::string_view id) {
    for (int i = 0; i < kTypeCount; ++i)
        if (id == eng::EnumNames<SyringeType>::names[i]) return static_cast<SyringeType>(i);
    int value = 0;
    const char* first = id.data();
    const char* last = id.data() + id.size();
    // `from_chars` takes a minus sign but no plus, so one leading plus is skipped by hand.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return static_cast<SyringeType>(value);  // may name no kind; the stock decides
}

// ---- lifecycle ----

void SyringeManager::OnCreate() {
    Instance = this;
    CharacterApplier = GetComponent<CharacterSyringeApplier>();
    UpdateStorageData();
    OnRewardedStatic::OnGet.Add(this, &SyringeManager::AddRewardedItem);
}

void SyringeManager::OnDestroy() {
    OnRewardedStatic::OnGet.Remove(this, &SyringeManager::AddRewardedItem);
    // If a newer manager has already taken the static, destroying this one must not clear it.
    if (Instance.Get() == this) Instance = nullptr;
}

// ---- stock ----

void SyringeManager::UpdateStorageData() {
    // After the reload each of the four kinds has an entry, 0 when nothing was saved, so being in
    // the map marks a kind as known.
    _storage.clear();
    for (int i = 0; i < kTypeCount; ++i) {
        const auto type = static_cast<SyringeType>(i);
        _storage[type] = eng::Prefs::GetInt(std::string(SyringeName(type)), 0);
    }
}

void SyringeManager::Save(SyringeType type) const {
    auto it = _storage.find(type);
    if (it != _storage.end()) eng::Prefs::SetInt(std::string(SyringeName(type)), it->second);
}

// The panel lives in the scene's HUD, not on the player: found there when not set.
SyrangeUI* SyringeManager::Panel() {
    if (!_syringeUI)
        if (eng::World* w = eng::World::TryGet()) _syringeUI = w->FindObjectOfType<SyrangeUI>(true);
    return _syringeUI.Get();
}

void SyringeManager::RefreshPanelCount() {
    if (SyrangeUI* ui = Panel()) ui->SetCount(GetSelectedCount());
}

void SyringeManager::AddSyringe(SyringeType type, int count) {
    int& stock = _storage[type];
    // Saturating: a save edited by hand must not wrap the count negative.
    const long long sum = static_cast<long long>(stock) + count;
    // The sum is made in 64 bits, so 2147483645 plus 5 stops at 2147483647, and a negative count
    // cannot take the stock below 0.
    stock = static_cast<int>(std::clamp<long long>(sum, 0, INT32_MAX));
    RefreshPanelCount();
    Save(type);
}

void SyringeManager::AddRewardedItem(const std::string& id) {
    eng::Log::Info("AddRewardedSyringe " + id);
    const std::optional<SyringeType> type = ParseType(id);
    // A numeric id such as 7 parses but names no kind; it has no entry in the loaded stock and is
    // dropped here.
    if (!type || !_storage.contains(*type)) return;
    AddSyringe(*type, kRewardDoses);
}

int SyringeManager::GetSyringeCount(SyringeType type) const {
    auto it = _storage.find(type);
    return it == _storage.end() ? 0 : it->second;
}

int SyringeManager::GetSyringeLevel(SyringeType type) const {
    // A negative kind value turns into a huge index in the cast, so the one comparison below
    // covers both ends of the array.
    const size_t i = Index(type);
    return i < _syringeLevel.size() ? _syringeLevel[i] : 1;
}

// A boost at level 3 costs 3 doses. Increasing may hold level -1, which must not become a negative
// price, so it costs a flat 1.
int SyringeManager::DoseCost(SyringeType type) const {
    return IsBoost(type) ? GetSyringeLevel(type) : 1;
}

// ---- levels and uses ----

void SyringeManager::ChangeSyringeLevel(SyringeType type) {
    const size_t i = Index(type);
    if (i >= _syringeLevel.size()) return;
    int& level = _syringeLevel[i];
    if (!IsBoost(type)) {
        level = level == 1 ? -1 : 1;
        return;
    }
    // Cycles 1 -> 2 -> 3 -> 1, never past what the stock can pay for.
    level = GetSyringeCount(type) < level + 1 || level >= 3 ? 1 : level + 1;
}

void SyringeManager::DecreaseSyringe(SyringeType type) {
    const int cost = DoseCost(type);
    if (GetSyringeCount(type) < cost) {
        // Nothing is taken when the stock is short; the level drops back to 1 instead. With 2
        // doses at level 3, the call leaves 2 doses at level 1.
        if (Index(type) < _syringeLevel.size()) _syringeLevel[Index(type)] = 1;
        return;
    }
    _storage[type] -= cost;
    RefreshPanelCount();
    Save(type);
}

void SyringeManager::DecreaseSelected() {
    DecreaseSyringe(SelectedSyringe);
    RefreshPanelCount();
}

void SyringeManager::SelectSyringe(SyringeType type) {
    SelectedSyringe = type;
    // The selection above holds even with no panel. The kind's value doubles as the index of its
    // icon, so the icon list must follow the enum's order.
    if (SyrangeUI* ui = Panel()) {
        ui->SetIcon(static_cast<int>(type));
        ui->SetCount(GetSyringeCount(type));
    }
}

void SyringeManager::ShowUIPanel() {
    if (SyrangeUI* ui = Panel()) {
        ui->gameObject().SetActive(true);
        ui->SetCount(GetSelectedCount());
    }
}

void SyringeManager::HideUIPanel() {
    if (SyrangeUI* ui = Panel()) ui->gameObject().SetActive(false);
}
