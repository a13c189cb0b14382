#pragma once
// The syringe stock on the player: a saved dose count per kind (an int under the kind's name),
// the dose level per kind (not saved: 1 at start), and the kind the syringe gun fires. A rewarded
// grant whose id names a kind adds 5 doses.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CharacterSyringeApplier;
class SyrangeUI;

class SyringeManager : public eng::Component {
    ENG_COMPONENT(SyringeManager, eng::Component)
public:
    enum class SyringeType : int { HealthBoost = 0, DamageBoost = 1, JumpBoost = 2, Increasing = 3 };
    static constexpr int kTypeCount = 4;
    static constexpr int kRewardDoses = 5;

    static void Describe(eng::Schema<SyringeManager>& s);

    // The saved key and reward id of a kind.
    static std::string_view SyringeName(SyringeType type);
    // A kind from its exact name or its value as a decimal number; none otherwise.
    static std::optional<SyringeType> ParseType(std::string_view id);
    static bool IsBoost(SyringeType type) { return type != SyringeType::Increasing; }

    static eng::Ref<SyringeManager> Instance;

    // Settings
    eng::Ref<SyrangeUI> _syringeUI;  // found in the scene when not set
    // State
    SyringeType SelectedSyringe = SyringeType::HealthBoost;
    eng::Ref<CharacterSyringeApplier> CharacterApplier;

    void AddSyringe(SyringeType type, int count);
    void AddRewardedItem(const std::string& id);
    int GetSyringeCount(SyringeType type) const;
    int GetSyringeLevel(SyringeType type) const;
    int GetSelectedCount() const { return GetSyringeCount(SelectedSyringe); }
    int GetSelectedLevel() const { return GetSyringeLevel(SelectedSyringe); }
    // Doses one use of a kind costs at its current level.
    int DoseCost(SyringeType type) const;
    bool HasDose(SyringeType type) const { return GetSyringeCount(type) >= DoseCost(type); }

    void ChangeSyringeLevel(SyringeType type);
    void SelectSyringe(SyringeType type);
    void DecreaseSelected();
    void DecreaseSyringe(SyringeType type);
    void ShowUIPanel();
    void HideUIPanel();
    void UpdateStorageData();

    // A fresh process's state (tests).
    static void ResetStatics() { Instance = nullptr; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static size_t Index(SyringeType type) { return static_cast<size_t>(type); }
    void Save(SyringeType type) const;
    void RefreshPanelCount();
    SyrangeUI* Panel();

    std::map<SyringeType, int> _storage;
    std::array<int, kTypeCount> _syringeLevel{1, 1, 1, 1};
};

template <>
struct eng::EnumNames<SyringeManager::SyringeType> {
    static constexpr const char* const kNames[] = {"HealthBoost", "DamageBoost", "JumpBoost", "Increasing"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};

using SyringeType = SyringeManager::SyringeType;
