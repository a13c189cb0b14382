// Loot boxes as the player meets them: the ad-paid box that reveals and equips its item, boxes of
// the same item, cooldowns and the dissolve; the free boss drop and its choice of item.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "game/progression/LootBox.h"
#include "game/progression/LootBoxFree.h"
#include "game/progression/SelectWeapon.h"
#include "game/progression/WeaponUnlocker.h"
#include "tests/game/progression/ProgressionFixture.h"

namespace {

// Follows loot boxes from opening to reward, cooldown or removal, with a player, an unlocker, an
// inventory and ads in place. Interact takes the player's path, which for a paid box includes the
// ad, while GetReward starts the reveal directly and keeps ads out of tests about what follows.
// The item is counted and equipped when the 3 s reveal ends; then a box with a cooldown waits to
// reopen and one without dissolves. Paid boxes leave the saved unlock list alone, whereas the free
// box and the weapon unlocker write to it.
class LootBoxTest : public progression_test::ProgressionTest {
protected:
    LootBoxTest() {
        MakePlayer();
        MakeUnlocker();
        eng::GameObject* row = Panel();
        shotgun = Item("Shotgun");
        launcher = Item("Launcher");
        timeGun = Item("TimeGun");
        MakeInventory({Button<SelectWeapon>(shotgun, false, row), Button<SelectWeapon>(launcher, false, row),
                       Button<SelectWeapon>(timeGun, false, row)});
        BringUpAds();
    }
    LootBox* Box(eng::GameObject* item, int coolDown = 0, bool withRenderer = true) {
        eng::GameObject* o = tw.Create("LootBox");
        // Kept inactive until its item, cooldown and renderers are set, so the box does not wake
        // half filled.
        o->SetActive(false);
        LootBox* b = o->AddComponent<LootBox>();
        b->_weapon = item;
        b->_coolDown = coolDown;
        // Without a renderer the box has no dissolve material either, which covers removal with
        // nothing to fade.
        if (withRenderer) {
            b->Renderers.emplace_back(tw.Create("Crate", o)->AddComponent<eng::MeshRenderer>());
            b->_dissolveMaterial = std::make_shared<eng::Material>();
            b->_dissolveMaterial->SetFloat("_Dissolve", 0);
        }
        o->SetActive(true);
        return b;
    }
    LootBoxFree* FreeBox(std::vector<eng::GameObject*> pool, int count = 1, bool active = true) {
        eng::GameObject* o = tw.Create("BossDrop");
        o->SetActive(false);
        LootBoxFree* b = o->AddComponent<LootBoxFree>();
        for (eng::GameObject* t : pool) b->_itemsPool.emplace_back(t);
        b->_count = count;
        b->_countTextField = tw.Create("Count", o)->AddComponent<eng::ui::Text>();
        // Waking the box picks its item and fills the label, so the pool and count must be set by
        // now. Tests read both right after this call, without a frame between.
        if (active) o->SetActive(true);
        return b;
    }
    eng::GameObject *shotgun, *launcher, *timeGun;
};

TEST_F(LootBoxTest, APaidAdRevealsTheItemThenCountsAndEquipsIt) {
    LootBox* box = Box(shotgun);
    tw.Step();
    box->Interact();
    EXPECT_EQ(CountLog("Lootbox interact"), 1);
    // The reward event is reported as the reveal begins, about 3 s before the item is counted.
    EXPECT_EQ(Sent("reward_Shotgun"), 1);
    EXPECT_TRUE(box->RewardInProgress());
    // The waits of 2.9 s and 0.2 s lie on either side of the 3 s reveal, so a grant that came too
    // early or too late would fail.
    tw.StepSeconds(2.9f);
    EXPECT_EQ(Inventory::GetItemCountS("Shotgun"), 0) << "the grant comes at the reveal's end";
    tw.StepSeconds(0.2f);
    EXPECT_EQ(Inventory::GetItemCountS("Shotgun"), 1);
    EXPECT_EQ(HeldWeapon(), "Shotgun");
    EXPECT_FALSE(box->RewardInProgress());
    EXPECT_FALSE(eng::Prefs::HasKey("uit")) << "a loot box grants for this run only";
}

TEST_F(LootBoxTest, AnItemWithoutAnIconOfItsOwnShowsOneMadeFromItsTemplate) {
    LootBox* box = Box(shotgun);
    box->_icon = tw.Create("Icon", &box->gameObject())->AddComponent<eng::ui::Image>();
    box->_nameText = tw.Create("Name", &box->gameObject())->AddComponent<eng::ui::Text>();
    // The icon and name were attached after the box became active, so the visuals are applied
    // again by hand.
    box->ApplyVisual();
    ASSERT_TRUE(box->_icon->RuntimeSprite());
    // Both sides must be the same sprite, so this also relies on a template's sprite being made
    // once and then reused.
    EXPECT_EQ(box->_icon->RuntimeSprite(), GetPrefabSprite::GetSpriteFromPrefab(shotgun));
    EXPECT_EQ(box->_nameText->text, "Shotgun name");
}

TEST_F(LootBoxTest, InsideTheRewardCooldownAnotherBoxGrantsNothing) {
    LootBox* first = Box(shotgun);
    eng::Ref<LootBox> second(Box(launcher));
    tw.Step();
    first->Interact();
    // Lets the first reveal finish, so what stops the second box is the cooldown between rewards
    // and not a reveal still running.
    tw.StepSeconds(3.1f);
    second->Interact();
    tw.StepSeconds(3.1f);
    EXPECT_EQ(Sent("reward_Launcher"), 0);
    EXPECT_EQ(Inventory::GetItemCountS("Launcher"), 0);
    EXPECT_TRUE(second.Get());
}

TEST_F(LootBoxTest, OpeningOneBoxRemovesTheOthersOfTheSameItem) {
    LootBox* opened = Box(shotgun);
    eng::Ref<LootBox> same(Box(shotgun)), other(Box(launcher));
    tw.Step();
    opened->GetReward();
    tw.StepSeconds(3.1f);
    EXPECT_FALSE(same.Get());
    EXPECT_TRUE(other.Get());
}

TEST_F(LootBoxTest, ACooldownCountsDownEachSecondAndOpensTheBoxAgain) {
    LootBox* box = Box(shotgun, 10);
    eng::Ref<LootBox> keep(box);
    std::vector<long long> ticks;
    box->OnTimerUpdated().Add(nullptr, [&](TimeSpan t) { ticks.push_back(WholeSeconds(t)); });
    int opens = 0;
    box->OnOpen.Add(nullptr, [&] { ++opens; });
    tw.Step();
    box->GetReward();
    // Ends just after the reveal, with about 0.05 s of the 10 s cooldown used.
    tw.StepSeconds(3.05f);
    EXPECT_EQ(opens, 1);
    EXPECT_FALSE(box->IsAvailable());
    box->GetReward();  // a second grant while cooling down pays nothing
    // Brings the cooldown to about 9.55 s, still closed; the next 0.6 s take it to about 10.15 s,
    // past its end.
    tw.StepSeconds(9.5f);
    EXPECT_FALSE(box->IsAvailable());
    tw.StepSeconds(0.6f);
    EXPECT_TRUE(box->IsAvailable());
    // The first tick comes after one full second and so reads 9, and the last reads 0 as the box
    // opens: ten ticks for 10 s.
    EXPECT_EQ(ticks, (std::vector<long long>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(Inventory::GetItemCountS("Shotgun"), 1);
    EXPECT_TRUE(keep.Get()) << "a cooldown box stays";
}

TEST_F(LootBoxTest, AGrantDuringTheRevealRevealsOnce) {
    LootBox* box = Box(shotgun);
    tw.Step();
    box->GetReward();
    // This call falls inside the running reveal and is ignored, so there is one grant and one
    // report.
    box->GetReward();
    tw.StepSeconds(3.1f);
    EXPECT_EQ(Inventory::GetItemCountS("Shotgun"), 1);
    EXPECT_EQ(Sent("reward_Shotgun"), 1);
}

TEST_F(LootBoxTest, AnOpenedBoxDissolvesAndIsGoneSixSecondsLaterWithOrWithoutRenderers) {
    for (bool withRenderer : {true, false}) {
        // Held weakly, since the box is destroyed during the pass and the reference must then read
        // as null.
        eng::Ref<LootBox> box(Box(launcher, 0, withRenderer));
        tw.Step();
        box->GetReward();
        // About 5.85 s after the reveal's end, so the box is still there; 0.4 s more passes the 6
        // s mark.
        tw.StepSeconds(3.05f + 5.8f);
        ASSERT_TRUE(box.Get()) << "renderers " << withRenderer;
        tw.StepSeconds(0.4f);
        EXPECT_FALSE(box.Get()) << "renderers " << withRenderer;
        // The first pass granted a Launcher. Clearing its count lets the second pass start with
        // the item not owned, as the first did.
        Inventory::Instance->AvailableItems["Launcher"] = 0;
    }
}

TEST_F(LootBoxTest, ABoxOfAnItemUnlockedForGoodHidesAtStart) {
    ItemsUnlocker::UnlockItemByIdS("TimeGun");
    LootBox* box = Box(timeGun);
    // The check for a permanent unlock belongs to the box's start, so a frame has to run before it
    // can hide.
    tw.Step();
    EXPECT_FALSE(box->gameObject().ActiveSelf());
}

TEST_F(LootBoxTest, TheFreeBoxFallsBackToTheFirstLockedItemAndHidesWhenAllAreUnlocked) {
    ItemsUnlocker::UnlockItemByIdS("Shotgun");
    ItemsUnlocker::UnlockItemByIdS("TimeGun");
    // Three of the four pool entries are unlocked, so a pick that could return one of them would
    // very likely show within eight boxes.
    for (int i = 0; i < 8; ++i) {
        LootBoxFree* b = FreeBox({shotgun, timeGun, launcher, shotgun});
        EXPECT_EQ(b->ItemId(), "Launcher");
    }
    ItemsUnlocker::UnlockItemByIdS("Launcher");
    LootBoxFree* none = FreeBox({shotgun, timeGun, launcher});
    EXPECT_FALSE(none->gameObject().ActiveSelf());
    // The eight boxes before found a locked item and logged nothing, so the single entry comes
    // from this last box.
    EXPECT_EQ(CountLog("No closed items"), 1);
}

TEST_F(LootBoxTest, TheFreeBoxUnlocksForGoodOncePerOpeningWhateverItsEntries) {
    LootBoxFree* b = FreeBox({launcher}, 3);
    EXPECT_EQ(b->_countTextField->text, "x3");
    tw.Step();
    for (int i = 0; i < 4; ++i) b->Interact();  // each collider of the body enters on its own
    tw.StepSeconds(3.1f);
    // Four entries give one report, as the later ones arrive while the first reveal is running.
    EXPECT_EQ(SentValues("bossDrop", "loot"), (std::vector<std::string>{"Launcher"}));
    EXPECT_EQ(eng::Prefs::GetString("uit"), "Launcher;");
    // The 3 is only shown on the label: the unlock adds a single Launcher to the inventory.
    EXPECT_EQ(Inventory::GetItemCountS("Launcher"), 1);
    EXPECT_EQ(HeldWeapon(), "Launcher");
    EXPECT_FALSE(b->gameObject().ActiveSelf());
}

TEST_F(LootBoxTest, ACountBelowTwoHidesTheCountLabel) {
    LootBoxFree* b = FreeBox({launcher}, 1);
    EXPECT_FALSE(b->_countTextField->gameObject().ActiveSelf());
}

TEST_F(LootBoxTest, TheWeaponUnlockerUnlocksForGoodAndEquips) {
    eng::GameObject* o = tw.Create("Unlock");
    WeaponUnlocker* u = o->AddComponent<WeaponUnlocker>();
    u->_item = timeGun;
    u->GetReward();
    // There is no ad and no reveal to wait for, so one frame is enough before the held weapon is
    // checked.
    tw.Step();
    EXPECT_EQ(Sent("weaponUnlocked_TimeGun"), 1);
    EXPECT_EQ(eng::Prefs::GetString("uit"), "TimeGun;");
    EXPECT_EQ(HeldWeapon(), "TimeGun");
}

}  // namespace
