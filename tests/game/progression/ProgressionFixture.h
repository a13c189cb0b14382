/*
 * Sets up item selection tests from scripted services, templates and a bare player. The guard
 * clears the game's statics before the world exists and again after it is gone, so no test sees
 * another's inventory or cached icons. A test usually calls MakePlayer, builds templates with
 * Item, hands them to buttons under an inactive Panel, passes the buttons to MakeInventory and
 * then opens the panel. Results are read back as plain strings: HeldWeapon and ImplantOf look into
 * the slots, while Sent and SentValues search the events the scripted analytics recorded.
 */
#pragma once
// A fresh world with tweens and input, the analytics and ad SDKs scripted, the progression's
// statics cleared, a player with weapon, leg and body slots, and item templates made in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/sdk/ScriptedRewardedAds.h"
#include "engine/sdk/ScriptedSdks.h"
#include "engine/sdk/Services.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdsInit.h"
#include "game/ads/OnRewardedStatic.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/arsenal/AbstractWeapon.h"
#include "game/core/input/GameControls.h"
#include "game/core/render/GetPrefabSprite.h"
#include "game/player/BodyController.h"
#include "game/player/BodyImplant.h"
#include "game/player/LegsController.h"
#include "game/player/LegsImplant.h"
#include "game/player/UserControlThirdPerson.h"
#include "game/player/WeaponAnimationSystem.h"
#include "game/player/WeaponController.h"
#include "game/progression/Inventory.h"
#include "game/progression/ItemsUnlocker.h"
#include "game/progression/SelectableItemAbstract.h"
#include "tests/support/TestWorld.h"

namespace progression_test {

// Runs twice per test, through the guard's constructor and destructor. A new static in the
// progression, ad or input code needs its reset here, or its value carries over into the next
// test.
inline void ClearStatics() {
    Inventory::ResetStatics();
    ItemsUnlocker::ResetStatics();
    AdsInit::ResetStatics();
    OnRewardedStatic::ResetStatics();
    AnalyticsSender::ResetStatics();
    GetPrefabSprite::ClearCache();
    InputProvider::ResetForTests();
    eng::input::InputSystem::Reset();
    WeaponAnimationSystem::OnAimToggled.Clear();
    // Without these two lines the next test would start with the player and controls of a world
    // that no longer exists.
    UserControlThirdPerson::Player = nullptr;
    UserControlThirdPerson::_gameControls = nullptr;
}

struct StaticsGuard {
    StaticsGuard() { ClearStatics(); }
    // The scripted services go first, then the statics. The constructor leaves the services alone,
    // as the fixture installs its own afterwards.
    ~StaticsGuard() {
        eng::sdk::Services::Reset();
        ClearStatics();
    }
};

class ProgressionTest : public ::testing::Test {
protected:
    ProgressionTest() {
        tw.engine().AddModule<eng::input::InputModule>();
        tw.engine().AddModule<eng::TweenModule>();
        // The casts hand over the interface types, while the fixture keeps the derived pointers
        // and so can still read `events->sent`.
        eng::sdk::Services::Install(std::static_pointer_cast<eng::sdk::CustomEvents>(events));
        eng::sdk::Services::Install(std::static_pointer_cast<eng::sdk::RewardedAds>(ads));
        // Templates live on an inactive holder, so nothing of them runs.
        templates = tw.Create("Templates");
        templates->SetActive(false);
    }

    // An item template: a weapon, a leg or a body implant, or a plain item.
    template <class T = AbstractWeapon>
    eng::GameObject* Item(const std::string& id) {
        eng::GameObject* t = tw.Create(id, templates);
        T* item = t->AddComponent<T>();
        // One string serves as object name and inventory name, so a test compares results with
        // what it passed in: Item("Rifle") has the InventoryName "Rifle" and the DisplayName
        // "Rifle name".
        item->InventoryName = id;
        item->DisplayName = id + " name";
        return t;
    }

    // The player: its input component and the three slots on one object.
    void MakePlayer() {
        eng::GameObject* p = tw.Create("Player");
        eng::GameObject* hand = tw.Create("Hand", p);
        p->AddComponent<UserControlThirdPerson>();
        // The slots are added with the object switched off, so `_weaponHolder` is already set when
        // they become active. The input component is added before that, on the active object.
        p->SetActive(false);
        weaponSlot = p->AddComponent<WeaponController>();
        weaponSlot->_weaponHolder = &hand->transform();
        legsSlot = p->AddComponent<LegsController>();
        bodySlot = p->AddComponent<BodyController>();
        p->SetActive(true);
    }
    // An empty string means either an empty slot or that MakePlayer has not been called.
    std::string HeldWeapon() const {
        AbstractWeapon* w = weaponSlot ? weaponSlot->Weapon.Get() : nullptr;
        return w ? w->InventoryName : std::string();
    }
    static std::string ImplantOf(const AbstractItem* implant) { return implant ? implant->InventoryName : std::string(); }

    ItemsUnlocker* MakeUnlocker() { return tw.Create("Unlocker")->AddComponent<ItemsUnlocker>(); }

    // A selection button under `row` (a panel kept inactive until the test opens it).
    template <class B>
    B* Button(eng::GameObject* item, bool defaultAvailable, eng::GameObject* row) {
        eng::GameObject* o = tw.Create("Button", row);
        o->AddComponent<eng::ui::Button>();
        B* b = o->AddComponent<B>();
        b->_itemPrefab = item;
        b->_isDefaultAvailable = defaultAvailable;
        b->_imageIco = tw.Create("Icon", o)->AddComponent<eng::ui::Image>();
        eng::ui::Image* mark = tw.Create("Mark", o)->AddComponent<eng::ui::Image>();
        // The mark starts switched off, so a mark seen later was put there by the code under test
        // or by the test itself.
        mark->SetEnabled(false);
        b->_selectionImage = mark;
        return b;
    }
    eng::GameObject* Panel() {
        eng::GameObject* p = tw.Create("Panel");
        p->SetActive(false);
        return p;
    }
    Inventory* MakeInventory(std::vector<SelectableItemAbstract*> items) {
        eng::GameObject* o = tw.Create("Inventory");
        // The object stays off until the list is full, so the inventory becomes active with all
        // its buttons rather than an empty list.
        o->SetActive(false);
        Inventory* inv = o->AddComponent<Inventory>();
        for (SelectableItemAbstract* b : items) inv->_items.emplace_back(b);
        o->SetActive(true);
        return inv;
    }

    // Events sent to analytics by name, and the "item" (or other) value of each.
    int Sent(const std::string& name) const {
        return static_cast<int>(std::count_if(events->sent.begin(), events->sent.end(),
                                              [&](const auto& s) { return s.name == name; }));
    }
    // Values come in sending order. An event without the key adds an empty string, so the result
    // has as many entries as Sent(name) counts.
    std::vector<std::string> SentValues(const std::string& name, const std::string& key) const {
        std::vector<std::string> v;
        for (const auto& s : events->sent)
            if (s.name == name) {
                auto it = s.params.find(key);
                v.push_back(it == s.params.end() ? std::string() : it->second);
            }
        return v;
    }
    // Counts lines equal to the whole text; a line that merely contains it is not counted.
    static int CountLog(const std::string& line) {
        const auto& c = eng::Log::Captured();
        return static_cast<int>(std::count(c.begin(), c.end(), line));
    }

    // The ad manager up with the scripted SDK, which pays at once.
    void BringUpAds() {
        tw.Create("Ads")->AddComponent<AdsInit>();
        tw.StepSeconds(3.1f);
    }

    // Must stay the first member: members are destroyed in reverse order, so the world is torn
    // down before the guard clears the statics its objects may still use.
    StaticsGuard guard;
    testing_support::TestWorld tw;
    std::shared_ptr<eng::sdk::ScriptedCustomEvents> events = std::make_shared<eng::sdk::ScriptedCustomEvents>();
    std::shared_ptr<eng::sdk::ScriptedRewardedAds> ads = std::make_shared<eng::sdk::ScriptedRewardedAds>();
    eng::GameObject* templates = nullptr;
    WeaponController* weaponSlot = nullptr;
    LegsController* legsSlot = nullptr;
    BodyController* bodySlot = nullptr;
};

}  // namespace progression_test
