// Items as a player meets them in the game scene: the item panel opened with its key and a locked
// weapon clicked, the loot box walked into with the ad stand-in paying, the boss drop that stays
// unlocked after a restart while the loot-box weapon does not, and a box dropping from the sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/sdk/ScriptedRewardedAds.h"
#include "engine/sdk/ScriptedSdks.h"
#include "engine/sdk/Services.h"
#include "game/ads/AdsInit.h"
#include "game/ads/OnRewardedStatic.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/arsenal/AbstractWeapon.h"
#include "game/core/TimescaleController.h"
#include "game/core/render/GetPrefabSprite.h"
#include "game/core/ui/Notification.h"
#include "game/player/WeaponController.h"
#include "game/progression/DeployingLootBox.h"
#include "game/progression/Inventory.h"
#include "game/progression/ItemsUnlocker.h"
#include "game/progression/LootBox.h"
#include "tests/play/PlaySession.h"

namespace {

using eng::input::Key;

// Progress kept in statics would carry items and unlocks from one session into the next. Saved
// preferences are not touched here.
void ClearProgression() {
    Inventory::ResetStatics();
    ItemsUnlocker::ResetStatics();
    AdsInit::ResetStatics();
    OnRewardedStatic::ResetStatics();
    AnalyticsSender::ResetStatics();
    GetPrefabSprite::ClearCache();
    Notification::ResetStatics();
}

// Searches parents before their children and compares the id as a whole, so the slash in
// "loot/bossDrop" is plain text and not a path. The pointer leads into the caller's JSON and lasts
// only while the arrays around it stay unchanged.
eng::Json* FindId(eng::Json& objects, const std::string& id) {
    for (eng::Json& o : objects) {
        if (o.value("id", "") == id) return &o;
        if (o.contains("children"))
            if (eng::Json* f = FindId(o["children"], id)) return f;
    }
    return nullptr;
}

class ProgressionPlay : public ::testing::Test {
protected:
    // The members declared at the bottom are already built when this body runs. The casts hand the
    // services over as their interfaces, while the fixture keeps the scripted types to read what
    // was sent.
    ProgressionPlay() {
        ClearProgression();
        eng::sdk::Services::Install(std::static_pointer_cast<eng::sdk::CustomEvents>(events));
        eng::sdk::Services::Install(std::static_pointer_cast<eng::sdk::RewardedAds>(ads));
    }
    ~ProgressionPlay() override {
        // The session ends while the services are still installed, so components being destroyed
        // can still reach them.
        s.reset();
        eng::sdk::Services::Reset();
        ClearProgression();
    }
    void Start(const play::SceneEdit& edit = {}) {
        // The old session must be gone before the new one is built. Assigning over it would
        // construct the new one first, and the old destructor would then clear the statics the new
        // one had just set up.
        s.reset();
        ClearProgression();
        s = std::make_unique<play::PlaySession>(edit);
    }
    // The ad manager lives in the boot scene; here it comes up beside the game scene.
    void BringUpAds() {
        s->world().Create("AdsInit")->AddComponent<AdsInit>();
        // Needs a started session. The wait is 192 frames of play, so the player stands where it
        // was placed for that long before the test goes on.
        s->Seconds(3.2f);
    }
    std::string Held() {
        WeaponController* w = UserControlThirdPerson::Player->GetComponent<WeaponController>();
        AbstractWeapon* weapon = w ? w->Weapon.Get() : nullptr;
        // An empty name covers both a missing controller and empty hands, so comparisons with a
        // weapon name simply fail.
        return weapon ? weapon->InventoryName : std::string();
    }
    // Without a key, events are counted by name alone. With one, an event lacking that parameter
    // does not count, nor does one with another value.
    int Sent(const std::string& name, const std::string& key = "", const std::string& value = "") const {
        return static_cast<int>(std::count_if(events->sent.begin(), events->sent.end(), [&](const auto& e) {
            if (e.name != name) return false;
            if (key.empty()) return true;
            auto it = e.params.find(key);
            return it != e.params.end() && it->second == value;
        }));
    }
    // The pointer rests for two frames before the press, and press and release get three frames
    // each, so the UI sees them as separate steps. Screen y runs from the bottom: a row 235 px
    // below the top of a 720 px picture is clicked at 720 - 235 = 485.
    void Click(eng::Vector2 screen) {
        eng::input::MoveMouse(screen);
        s->Frames(2);
        eng::input::PressMouse(eng::input::MouseButton::Left, true);
        s->Frames(3);
        eng::input::PressMouse(eng::input::MouseButton::Left, false);
        s->Frames(3);
    }
    static void MoveTo(eng::Json& scene, const std::string& id, eng::Vector3 p) {
        eng::Json* o = FindId(scene["objects"], id);
        // ASSERT leaves only this function, so a wrong id marks the test as failed but the calling
        // edit carries on. It also guards the dereferences below.
        ASSERT_TRUE(o) << id;
        (*o)["position"] = {p.x, p.y, p.z};
        (*o)["rotation"] = {0, 0, 0};
    }

    std::shared_ptr<eng::sdk::ScriptedCustomEvents> events = std::make_shared<eng::sdk::ScriptedCustomEvents>();
    std::shared_ptr<eng::sdk::ScriptedRewardedAds> ads = std::make_shared<eng::sdk::ScriptedRewardedAds>();
    std::unique_ptr<play::PlaySession> s;
};

TEST_F(ProgressionPlay, OnFreshDataTheItemKeyOpensThePanelAndALockedWeaponReportsItsFailure) {
    Start();
    // Find gives null for the closed panel, so the same lookup serves as the open and closed check
    // throughout this test.
    eng::GameObject* panel = s->world().world().Find("ItemHud/ItemPanel");
    ASSERT_EQ(panel, nullptr) << "the panel starts closed";
    // The welcome popup of a first play comes first; the player closes it.
    ASSERT_TRUE(s->Until([] { return Notification::_instance && Notification::_instance->IsOpen(); }, 5));
    s->Seconds(0.5f);
    Click({640, 235});
    s->Seconds(0.5f);
    // Made sure of before the item key is tried, so that the clicks on the weapon row are not
    // aimed at an open popup.
    ASSERT_FALSE(Notification::_instance->IsOpen());
    s->Tap(Key::I);
    s->Frames(2);
    panel = s->world().world().Find("ItemHud/ItemPanel");
    ASSERT_NE(panel, nullptr) << "I opens the item panel";
    // Weapons row: tool gun, gravity gun, rifle, shotgun, ...; the shotgun is locked on fresh data.
    Click({638, 485});
    // The event and the log line are both counted as exactly one, which also catches a click
    // handled twice.
    EXPECT_EQ(Sent("ItemSelectFail", "item", "Shotgun"), 1);
    EXPECT_EQ(s->LogCount("ItemSelectFail Shotgun"), 1);
    EXPECT_EQ(Held(), "ToolGun") << "nothing else equipped";
    // The rifle is there from the start: its button never fails and puts the rifle in hand.
    Click({554, 485});
    EXPECT_EQ(Sent("ItemSelectFail", "item", "Rifle"), 0);
    EXPECT_EQ(Held(), "Rifle");
    s->Tap(Key::I);
    s->Frames(2);
    EXPECT_EQ(s->world().world().Find("ItemHud/ItemPanel"), nullptr) << "I closes it again";
}

TEST_F(ProgressionPlay, WalkingIntoTheLootBoxWithTheAdPayingEquipsItsWeaponAfterTheReveal) {
    Start([](eng::Json& scene) {
        play::PlacePlayer(scene, {18, 0, 8});
        MoveTo(scene, "loot/shotgunBox", {18, 0, 12});
    });
    BringUpAds();
    ASSERT_EQ(Held(), "ToolGun");
    s->Hold(Key::W);
    // The reward event marks the moment of payment. The walk is 4 m, so at more than 2.5 m/s the
    // box is reached well inside the limit.
    ASSERT_TRUE(s->Until([&] { return Sent("reward_Shotgun") > 0; }, 4)) << "never reached the box";
    s->Release(Key::W);
    const double paid = eng::Time::GameTime();
    EXPECT_EQ(Held(), "ToolGun") << "the item is still rising out of the box";
    ASSERT_TRUE(s->Until([&] { return Held() == "Shotgun"; }, 4));
    // Measured on the game clock from the payment; the tolerance of 0.1 s is six frames.
    EXPECT_NEAR(eng::Time::GameTime() - paid, 3.0, 0.1);
    EXPECT_EQ(Inventory::GetItemCountS("Shotgun"), 1);
    EXPECT_EQ(s->LogCount("Lootbox interact"), 1);
    s->Seconds(7);
    EXPECT_EQ(s->world().world().Find("Loot/LootBox"), nullptr) << "the opened box dissolved away";
}

TEST_F(ProgressionPlay, ABossDropStaysUnlockedAfterARestartWhileTheLootBoxWeaponDoesNot) {
    // One walk north: the boss drop at z 12, an ad loot box of the shotgun behind it at z 20.
    Start([](eng::Json& scene) {
        play::PlacePlayer(scene, {27, 0, 8});
        // The drop is switched on and its pool cut down to a single template, so whichever entry
        // is picked, the item is the Launcher.
        eng::Json* drop = FindId(scene["objects"], "loot/bossDrop");
        ASSERT_TRUE(drop);
        (*drop)["active"] = true;
        (*drop)["changes"]["."]["LootBoxFree"]["_itemsPool"] = eng::Json::array({{{"template", "templates/Launcher.json"}}});
        MoveTo(scene, "loot/shotgunBox", {27, 0, 20});
    });
    BringUpAds();
    // W stays down across both pickups, so the walk goes on from the drop to the loot box with no
    // second start.
    s->Hold(Key::W);
    ASSERT_TRUE(s->Until([&] { return Held() == "Launcher"; }, 8)) << "the boss drop did not equip its item";
    // The saved form is each name followed by a semicolon, so comparing the whole string also
    // proves that nothing else was stored.
    EXPECT_EQ(eng::Prefs::GetString("uit"), "Launcher;");
    EXPECT_EQ(Sent("bossDrop", "loot", "Launcher"), 1);
    ASSERT_TRUE(s->Until([&] { return Held() == "Shotgun"; }, 12)) << "never opened the loot box behind it";
    s->Release(Key::W);
    EXPECT_EQ(eng::Prefs::GetString("uit"), "Launcher;") << "one entry, and nothing from the loot box";
    // Copied out before the restart. The edit below writes it back once the new world exists but
    // before the scene loads, so the game's components start up with the entry in place.
    const std::string saved = eng::Prefs::GetString("uit");

    // The app starts again with the saved data.
    Start([&](eng::Json&) { eng::Prefs::SetString("uit", saved); });
    EXPECT_TRUE(Inventory::IsItemAvailableS("Launcher"));
    EXPECT_TRUE(ItemsUnlocker::CheckItemUnlockedS("Launcher"));
    EXPECT_FALSE(Inventory::IsItemAvailableS("Shotgun")) << "a loot box grants for one run";
    EXPECT_TRUE(Inventory::IsItemAvailableS("Rifle"));
}

TEST_F(ProgressionPlay, ABoxDropsFromTheSkyOntoADeployPointWithinTheDropWindow) {
    Start();
    auto* deployer = s->world().world().FindObjectOfType<DeployingLootBox>();
    ASSERT_TRUE(deployer);
    // Until counts unscaled frames, so game-time limits are divided by four: 125 / 4 is 31.25 s,
    // or 1875 frames, and each frame moves the game clock on by about 0.067 s.
    TimescaleController::AddOverrideS(4.0f);  // a fast clock: four game seconds per second
    const double t0 = eng::Time::GameTime();
    ASSERT_TRUE(s->Until([&] { return deployer->BoxInstance() != nullptr; }, 125.0f / 4)) << "no box within 120 s";
    const double dropped = eng::Time::GameTime() - t0;
    // The half second of slack on both ends covers several of these longer frames, because the
    // drop is noticed only at a frame's end.
    EXPECT_GE(dropped, 60.0 - 0.5);
    EXPECT_LE(dropped, 120.0 + 0.5);
    LootBox* box = deployer->BoxInstance();
    EXPECT_GT(box->transform().Position().y, 150.0f) << "it starts high up";
    // 16 / 4 is 4 s of frames, which leaves one game second beyond the expected fall of 15.
    ASSERT_TRUE(s->Until([&] { return box->transform().Position().y < 0.01f; }, 16.0f / 4));
    const eng::Vector3 p = box->transform().Position();
    EXPECT_GE(p.x, 15.0f);
    EXPECT_LE(p.x, 30.0f);
    EXPECT_GE(p.z, 10.0f);
    EXPECT_LE(p.z, 30.0f);
    // `dropped` is counted from t0, so taking off both leaves the time since the box appeared.
    EXPECT_NEAR(eng::Time::GameTime() - t0 - dropped, 15.0, 0.6) << "a 15 s fall";
    // The override is taken off by the same value it was added with.
    TimescaleController::RemoveOverrideS(4.0f);
}

}  // namespace
