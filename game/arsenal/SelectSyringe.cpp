/*
 * Connects one syringe card to the shared SyringeManager, which holds the stock and levels.
 * OnFrame polls the manager and refreshes the texts, while the level icons are set on enable and
 * after Boost. The use operations pass the card's kind to the manager, the weapon controller or
 * the character's applier. Cards of a group know each other through _buttons, so that selecting
 * one can clear the marks of the rest.
 */
#include "game/arsenal/SelectSyringe.h"

#include <fmt/format.h>

#include "game/analytics/AnalyticsSender.h"
#include "game/arsenal/AbstractItem.h"
#include "game/arsenal/CharacterSyringeApplier.h"
#include "game/arsenal/SyringeBoostInverseUI.h"
#include "game/arsenal/SyringeBoostUI.h"
#include "game/building/BuildingController.h"
#include "game/building/BuildingCreator.h"
#include "game/player/UserControlThirdPerson.h"
#include "game/player/WeaponController.h"
#include "game/progression/Inventory.h"

void SelectSyringe::Describe(eng::Schema<SelectSyringe>& s) {
    s.Field("_buttons", &SelectSyringe::_buttons, "every card of the group")
        .Field("_usings", &SelectSyringe::_usings, "shown while the stock is above 0")
        .Field("_selectionImage", &SelectSyringe::_selectionImage, "the card's selection mark")
        .Field("_syringeType", &SelectSyringe::_syringeType, "the card's kind")
        .Field("_syringeCount", &SelectSyringe::_syringeCount, "the stock text")
        .Field("_name", &SelectSyringe::_name, "the kind and strength text")
        .Field("_syringeGun", &SelectSyringe::_syringeGun, "the syringe gun's item template")
        .Field("_boostUI", &SelectSyringe::_boostUI, "level icons")
        .Field("_boostInverseUI", &SelectSyringe::_boostInverseUI, "grow or shrink icons (optional)")
        .Op("Boost", &SelectSyringe::Boost)
        .Op("SelectAsAGun", &SelectSyringe::SelectAsAGun)
        .Op("SelectToSelf", &SelectSyringe::SelectToSelf)
        .Op("SelectUI", &SelectSyringe::SelectUI)
        .Op("Deselect", &SelectSyringe::Deselect);
}

std::string SelectSyringe::NameText(SyringeType type, int level) {
    switch (type) {
        // Levels count from 0 while the text shows a multiplier: level 0 reads x1 and level 2
        // reads x3.
        case SyringeType::HealthBoost: return fmt::format("Health: x{}", level + 1);
        case SyringeType::DamageBoost: return fmt::format("Damage: x{}", level + 1);
        case SyringeType::JumpBoost: return fmt::format("Jump: x{}", level + 1);
        // Here the level picks a direction, not a strength: 0 or below shrinks, above 0 grows,
        // both by the same factor.
        case SyringeType::Increasing: return level <= 0 ? "Decreasing: x2" : "Increasing: x2";
    }
    // Reached only by a value outside the listed kinds, which gives an empty name.
    return {};
}

void SelectSyringe::OnCreate() {
    if (BuildingController* hub = BuildingController::Instance.Get()) _buildingCreator = hub->BuildingCreator;
}

// The hub may have been disabled when this card was made; ask again when it is needed.
BuildingCreator* SelectSyringe::Creator() {
    if (!_buildingCreator)
        if (BuildingController* hub = BuildingController::Instance.Get()) _buildingCreator = hub->BuildingCreator;
    return _buildingCreator.Get();
}

// The level may have changed while the card was disabled, so the icons are brought up to date.
void SelectSyringe::OnEnable() { ShowLevel(); }

void SelectSyringe::ShowLevel() {
    SyringeManager* m = SyringeManager::Instance.Get();
    if (!m) return;
    const int level = m->GetSyringeLevel(_syringeType);
    if (SyringeBoostUI* ui = _boostUI.Get()) ui->SetLevel(level);
    // A card normally fills in the icon set that suits its kind; an unset reference is skipped.
    if (SyringeBoostInverseUI* ui = _boostInverseUI.Get()) ui->SetInverse(level);
}

void SelectSyringe::OnFrame() {
    SyringeManager* m = SyringeManager::Instance.Get();
    if (!m) return;
    const int count = m->GetSyringeCount(_syringeType);
    const int level = m->GetSyringeLevel(_syringeType);
    // Set every frame, ahead of the early return below, so it does not depend on the text cache.
    if (eng::GameObject* u = _usings.Get()) u->SetActive(count > 0);
    // Texts are rewritten only when what they show changes.
    if (_shownOnce && count == _shownCount && level == _shownLevel) return;
    // Forces the first write, whatever the initial values of the cached count and level are.
    _shownOnce = true;
    _shownCount = count;
    _shownLevel = level;
    if (eng::ui::Text* t = _syringeCount.Get()) t->text = fmt::format("SYRINGES: {}", count);
    if (eng::ui::Text* t = _name.Get()) t->text = NameText(_syringeType, level);
}

void SelectSyringe::Boost() {
    if (SyringeManager* m = SyringeManager::Instance.Get()) m->ChangeSyringeLevel(_syringeType);
    // Only the icons need a refresh here; OnFrame notices the new level and rewrites the name by
    // itself.
    ShowLevel();
}

void SelectSyringe::SelectAsAGun() {
    // Clears the marks of the whole group first; this card's own mark is set again at the end.
    SelectUI();
    // The kind is chosen before the gun is created, so the manager already holds it when the
    // weapon appears.
    if (SyringeManager* m = SyringeManager::Instance.Get()) m->SelectSyringe(_syringeType);
    eng::GameObject* gun = _syringeGun.Get();
    AbstractItem* item = gun ? gun->GetComponent<AbstractItem>() : nullptr;
    // Stays empty when there is no gun template or it has no item component.
    const std::string id = item ? item->InventoryName : std::string();
    // With the syringe gun already in hand, only the kind changes and no new weapon is made.
    if (gun && Inventory::SelectedWeapon != id) {
        UserControlThirdPerson* player = UserControlThirdPerson::Player.Get();
        if (WeaponController* slot = player ? player->GetComponent<WeaponController>() : nullptr)
            slot->CreateAndChangeWeapon(gun, false);
    }
    // Runs even when the gun was already selected, so picking a card also ends building.
    if (BuildingCreator* c = Creator()) c->CancelBuild();
    AnalyticsSender::SendEvent(AnalyticsEventType::ItemSelected, "item", id);
    if (eng::GameObject* mark = _selectionImage.Get()) mark->SetActive(true);
}

void SelectSyringe::SelectToSelf() {
    SyringeManager* m = SyringeManager::Instance.Get();
    // Without a dose nothing is applied and the stock is not touched.
    if (!m || !m->HasDose(_syringeType)) return;
    if (CharacterSyringeApplier* a = m->CharacterApplier.Get())
        a->ApplyProcess(_syringeType, m->GetSyringeLevel(_syringeType));
    m->DecreaseSyringe(_syringeType);
}

// Deselects each card listed in _buttons; despite the name it sets no mark itself.
void SelectSyringe::SelectUI() {
    for (auto& card : _buttons)
        if (SelectSyringe* c = card.Get()) c->Deselect();
}

void SelectSyringe::Deselect() {
    if (eng::GameObject* mark = _selectionImage.Get()) mark->SetActive(false);
}
