// Boxes dropping from the sky: when they come, where they land, and that the chain of drops
// survives boxes that go unopened, boxes that reopen and items unlocked for good.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/progression/DeployingLootBox.h"
#include "game/progression/LootBox.h"
#include "game/progression/SelectWeapon.h"
#include "tests/game/progression/ProgressionFixture.h"

namespace {

// Runs a deployer on simulated game time and checks when boxes drop, how they fall and that one
// opening plans one further drop. The fixture makes two weapon items, an inventory and a box
// template; Deployer wires these into a deployer, UntilNewBox steps the world until the deployer's
// box changes, and LiveBoxes shows whether drops have stopped or multiplied. Each test measures
// its waits from the current game time, so the steps taken before a wait are part of what is
// tested.
class DeployingLootBoxTest : public progression_test::ProgressionTest {
protected:
    DeployingLootBoxTest() {
        MakeUnlocker();
        eng::GameObject* row = Panel();
        shotgun = Item("Shotgun");
        launcher = Item("Launcher");
        MakeInventory({Button<SelectWeapon>(shotgun, false, row), Button<SelectWeapon>(launcher, false, row)});
        boxTemplate = tw.Create("LootBoxTemplate", templates);
        boxTemplate->AddComponent<LootBox>()->_coolDown = 0;
    }
    DeployingLootBox* Deployer(std::vector<eng::GameObject*> items, int coolDown = 0) {
        // The template belongs to the fixture, so this overwrites whatever cooldown it had before.
        boxTemplate->GetComponent<LootBox>()->_coolDown = coolDown;
        eng::GameObject* o = tw.Create("Deployer");
        // The object stays inactive while its fields are filled, so the deployer wakes with its
        // template, presets, points and ray already set.
        o->SetActive(false);
        DeployingLootBox* d = o->AddComponent<DeployingLootBox>();
        d->_lootBox = boxTemplate;
        for (eng::GameObject* t : items) d->_lootList.push_back({eng::Ref<eng::GameObject>(t), {}, 1});
        for (eng::Vector3 p : {eng::Vector3{20, 0, 15}, eng::Vector3{25, 0, 25}}) {
            eng::GameObject* point = tw.Create("Point");
            point->transform().SetPosition(p);
            d->_deployPoints.emplace_back(&point->transform());
        }
        eng::GameObject* ray = tw.Create("Ray");
        // The ray starts hidden, so finding it active after a drop shows that the deployer turned
        // it on.
        ray->SetActive(false);
        d->_spawnRay = ray->AddComponent<eng::LineRenderer>();
        o->SetActive(true);
        return d;
    }
    // Seconds of game time until the deployer's box is a new one (limit: `max`), or -1.
    float UntilNewBox(DeployingLootBox* d, float max) {
        // Held weakly: a removed box's memory may come back as the next one.
        eng::Ref<LootBox> before(d->BoxInstance());
        const double t0 = eng::Time::GameTime();
        while (eng::Time::GameTime() - t0 < max) {
            // Time moves in quarter seconds, so a drop 70.1 s after the start is reported as 70.25
            // s. This is why callers allow 0.3 s of slack.
            tw.Step(1, 0.25f);
            // A null instance means the old box is gone, not that a new one came, so the wait goes
            // on.
            if (d->BoxInstance() && d->BoxInstance() != before.Get()) return static_cast<float>(eng::Time::GameTime() - t0);
        }
        // No elapsed time is negative, so a check for a result above 0 also catches a timeout.
        return -1;
    }
    int LiveBoxes() {
        std::vector<LootBox*> boxes;
        tw.world().FindObjectsOfType(boxes);
        // The template carries a LootBox too, yet the tests expect 0 while no box is out, so this
        // count relies on the search leaving the template out.
        return static_cast<int>(boxes.size());
    }
    eng::GameObject *shotgun, *launcher, *boxTemplate;
};

TEST_F(DeployingLootBoxTest, ABoxDropsInTheWindowAndFallsOntoADeployPointIn15Seconds) {
    DeployingLootBox* d = Deployer({shotgun});
    tw.Step();
    // The limit lies past the 120 s end of the window, so a slightly late drop fails with its real
    // time instead of -1.
    const float at = UntilNewBox(d, 130);
    EXPECT_GE(at, 60.0f - 0.3f);
    EXPECT_LE(at, 120.0f + 0.3f);
    LootBox* box = d->BoxInstance();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->ItemId(), "Shotgun");
    EXPECT_NEAR(d->UpPoint().y - d->DownPoint().y, 200.0f, 1e-3f);
    eng::LineRenderer* ray = d->_spawnRay.Get();
    EXPECT_TRUE(ray->gameObject().ActiveSelf());
    EXPECT_EQ(ray->GetPosition(0), d->UpPoint());
    EXPECT_EQ(ray->GetPosition(1), d->DownPoint());
    // Half of the 15 s fall. The 8 s that follow bring the total to 15.5 s, just past the landing.
    tw.StepSeconds(7.5f);
    EXPECT_GT(box->transform().Position().y, 1.0f) << "still falling";
    tw.StepSeconds(8.0f);
    EXPECT_NEAR(box->transform().Position().y, d->DownPoint().y, 1e-3f);
    EXPECT_FALSE(ray->gameObject().ActiveSelf());
}

TEST_F(DeployingLootBoxTest, OpeningTheBoxPlansTheNextDrop) {
    DeployingLootBox* d = Deployer({shotgun});
    tw.Step();
    ASSERT_GT(UntilNewBox(d, 130), 0);
    tw.StepSeconds(16);
    d->BoxInstance()->GetReward();
    // Outlasts the 3 s reveal, so the 60 to 120 s window is measured from the end of the reveal
    // and not from the call that opened the box.
    tw.StepSeconds(3.1f);
    const float next = UntilNewBox(d, 130);
    EXPECT_GE(next, 60.0f - 0.3f);
    EXPECT_LE(next, 120.0f + 0.3f);
}

TEST_F(DeployingLootBoxTest, ABoxRemovedUnopenedEvenMidFallDoesNotEndTheChain) {
    DeployingLootBox* d = Deployer({shotgun, launcher});
    tw.Step();
    ASSERT_GT(UntilNewBox(d, 130), 0);
    tw.StepSeconds(5);  // mid-fall
    Inventory::AddItemUsingS(d->BoxInstance()->ItemId(), 1);  // another source of its item
    tw.Step();
    EXPECT_EQ(LiveBoxes(), 0);
    // The limit is wider than elsewhere: about 10 s of the fall were left, and a full 120 s wait
    // after them would still fit.
    const float next = UntilNewBox(d, 140);
    EXPECT_GT(next, 0) << "a box comes again";
    EXPECT_EQ(LiveBoxes(), 1);
}

TEST_F(DeployingLootBoxTest, ABoxThatReopensAfterItsCooldownPlansNoMoreDrops) {
    DeployingLootBox* d = Deployer({shotgun}, 5);
    tw.Step();
    ASSERT_GT(UntilNewBox(d, 130), 0);
    tw.StepSeconds(16);
    LootBox* first = d->BoxInstance();
    for (int i = 0; i < 3; ++i) {
        first->GetReward();
        // Each round covers the 3 s reveal and the 5 s cooldown. Three rounds take 24.6 s, too
        // short for the next drop, which needs at least 60 s.
        tw.StepSeconds(3.1f + 5.1f);
    }
    EXPECT_EQ(LiveBoxes(), 1);
    // By now more than 120 s have passed since the first opening, so its drop has come. The new
    // box is never opened and so plans nothing itself.
    tw.StepSeconds(130);
    EXPECT_EQ(LiveBoxes(), 2) << "one chain: one more box, not one per opening";
}

TEST_F(DeployingLootBoxTest, OnlyPresetsOfItemsNotUnlockedForGoodAreDropped) {
    ItemsUnlocker::UnlockItemByIdS("Shotgun");
    DeployingLootBox* d = Deployer({shotgun, launcher});
    // One draw could be right by luck. With two equally likely presets, ten lucky draws in a row
    // have a chance of 1 in 1024.
    for (int i = 0; i < 10; ++i) {
        const LootPreset* p = d->ChoosePreset();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Weapon.Get(), launcher);
    }
    ItemsUnlocker::UnlockItemByIdS("Launcher");
    EXPECT_EQ(d->ChoosePreset(), nullptr);
    // Longer than the whole 120 s window, so a drop that was still planned would have shown up.
    tw.StepSeconds(200, 0.25f);
    EXPECT_EQ(LiveBoxes(), 0) << "nothing to offer: no box, and no box that hides for good";
}

}  // namespace
