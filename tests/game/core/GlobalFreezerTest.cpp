#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/RagdollPuppet.h"
#include "engine/puppet/PuppetModule.h"
#include "game/core/GlobalFreezer.h"
#include "tests/support/TestWorld.h"

namespace {

bool physicsTypes = (testing_support::AddRegistrar(&eng::RegisterPhysicsComponents), true);
bool puppetTypes = (testing_support::AddRegistrar(&eng::RegisterPuppetComponents), true);

// A physics world with a freezer whose mover body is `mover` and whose puppet is `puppet`.
struct Freezer : ::testing::Test {
    testing_support::TestWorld tw;
    GlobalFreezer* freezer = nullptr;
    eng::Rigidbody* mover = nullptr;
    eng::RagdollPuppet* puppet = nullptr;

    void SetUp() override {
        tw.engine().AddModule<eng::PhysicsModule>();
        GlobalFreezer::IsFreezed = false;
        tw.LoadSceneText(R"({"objects":[
            {"id":"mover","name":"Mover","components":[{"type":"Rigidbody"},{"type":"CapsuleCollider"},
                {"type":"CharacterPuppet"}]},
            {"id":"puppet","name":"Puppet","components":[{"type":"RagdollPuppet"}]},
            {"name":"Freezer","components":[{"type":"GlobalFreezer","_characterPuppet":{"ref":"mover","component":"CharacterPuppet"},
                "_characterPuppetMaster":{"ref":"puppet"}}]}]})");
        freezer = GlobalFreezer::Instance.Get();
        mover = tw.FindInScene("Mover")->GetComponent<eng::Rigidbody>();
        puppet = tw.FindInScene("Puppet")->GetComponent<eng::RagdollPuppet>();
        ASSERT_TRUE(freezer && mover && puppet);
        tw.Step();  // the mover finds its body at start
    }
    void TearDown() override { GlobalFreezer::IsFreezed = false; }

    eng::Rigidbody* Body(const std::string& name, bool kinematic) {
        auto* rb = tw.Create(name)->AddComponent<eng::Rigidbody>();
        rb->SetKinematic(kinematic);
        return rb;
    }
};

TEST_F(Freezer, FreezeMakesEveryBodyKinematicAndUnfreezeRestoresEachFlag) {
    struct Case {
        const char* name;
        bool kinematicBefore;
    };
    const Case cases[] = {{"Crate", false}, {"Door", true}, {"Barrel", false}, {"Lift", true}};
    std::vector<eng::Rigidbody*> bodies;
    for (const Case& c : cases) bodies.push_back(Body(c.name, c.kinematicBefore));
    tw.Step();

    freezer->Freeze();
    EXPECT_TRUE(GlobalFreezer::IsFreezed);
    for (size_t i = 0; i < bodies.size(); ++i) EXPECT_TRUE(bodies[i]->IsKinematic()) << cases[i].name;
    EXPECT_FALSE(mover->IsKinematic());

    tw.Step(10);
    freezer->Unfreeze();
    EXPECT_FALSE(GlobalFreezer::IsFreezed);
    for (size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(bodies[i]->IsKinematic(), cases[i].kinematicBefore) << cases[i].name;
    EXPECT_FALSE(mover->IsKinematic());
}

TEST_F(Freezer, TheMoverStaysDynamicEvenWhenItWasKinematic) {
    mover->SetKinematic(true);
    freezer->Freeze();
    EXPECT_FALSE(mover->IsKinematic());
    freezer->Unfreeze();
    EXPECT_FALSE(mover->IsKinematic());
}

TEST_F(Freezer, ListenersOfBothNotificationsReadUnfrozen) {
    eng::Rigidbody* crate = Body("Crate", false);
    std::vector<std::string> log;
    GlobalFreezer::OnFreeze.Add(this, [&] {
        log.push_back(std::string("freeze ") + (GlobalFreezer::IsFreezed ? "frozen" : "unfrozen") +
                      (crate->IsKinematic() ? " kinematic" : " dynamic"));
    });
    GlobalFreezer::OnUnfreeze.Add(this, [&] {
        log.push_back(std::string("unfreeze ") + (GlobalFreezer::IsFreezed ? "frozen" : "unfrozen") +
                      (crate->IsKinematic() ? " kinematic" : " dynamic"));
    });
    freezer->Freeze();
    freezer->Unfreeze();
    GlobalFreezer::OnFreeze.Remove(this);
    GlobalFreezer::OnUnfreeze.Remove(this);
    EXPECT_EQ(log, (std::vector<std::string>{"freeze unfrozen kinematic", "unfreeze unfrozen dynamic"}));
}

TEST_F(Freezer, ABodyDestroyedWhileFrozenIsSkipped) {
    eng::Rigidbody* crate = Body("Crate", false);
    eng::Rigidbody* door = Body("Door", false);
    freezer->Freeze();
    eng::Destroy(&crate->gameObject());
    tw.Step();
    freezer->Unfreeze();
    EXPECT_FALSE(door->IsKinematic());
}

TEST_F(Freezer, BodiesAppearingWhileFrozenAreLeftAloneUnlessRecorded) {
    freezer->Freeze();
    eng::Rigidbody* spawned = Body("Spawned", false);
    // Build mode records its prop with the flag it had when placed, then freezes it itself.
    eng::Rigidbody* prop = Body("Prop", false);
    GlobalFreezer::AddRigidbody(prop);
    prop->SetKinematic(true);
    tw.Step(5);
    EXPECT_FALSE(spawned->IsKinematic());
    EXPECT_TRUE(prop->IsKinematic());

    freezer->Unfreeze();
    EXPECT_FALSE(spawned->IsKinematic());
    EXPECT_FALSE(prop->IsKinematic());
}

TEST_F(Freezer, ToggleFreezeAlternatesAndLeavesTheTimeScale) {
    eng::Rigidbody* crate = Body("Crate", false);
    eng::Time::SetTimeScale(0.5f);
    GlobalFreezer::ToggleFreeze();
    EXPECT_TRUE(GlobalFreezer::IsFreezed);
    EXPECT_TRUE(crate->IsKinematic());
    GlobalFreezer::ToggleFreeze();
    EXPECT_FALSE(GlobalFreezer::IsFreezed);
    EXPECT_FALSE(crate->IsKinematic());
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.5f);
}

// Freezing twice records the frozen flags, so the first flags are lost at the unfreeze.
TEST_F(Freezer, ASecondFreezeRecordsTheFrozenFlags) {
    eng::Rigidbody* crate = Body("Crate", false);
    freezer->FreezeShortcut();
    freezer->FreezeShortcut();
    freezer->Unfreeze();
    EXPECT_TRUE(crate->IsKinematic());
}

TEST_F(Freezer, AFreezerDestroyedDuringThePuppetHoldEndsQuietly) {
    freezer->Freeze();
    eng::Destroy(&freezer->gameObject());
    tw.Step(20);
    EXPECT_FALSE(GlobalFreezer::Instance);
    GlobalFreezer::ToggleFreeze();  // no freezer: nothing happens
    EXPECT_TRUE(GlobalFreezer::IsFreezed);
}

TEST_F(Freezer, FirstRegisteredWins) {
    eng::GameObject* second = tw.Create("Second");
    second->AddComponent<GlobalFreezer>();
    EXPECT_EQ(GlobalFreezer::Instance.Get(), freezer);
    tw.Step();
    EXPECT_EQ(tw.FindInScene("Second"), nullptr);
}

TEST_F(Freezer, ThePuppetHoldsKinematicForATenthOfARealSecond) {
    eng::Time::SetTimeScale(0);  // real time: the hold ends even with the world's clock stopped
    freezer->Freeze();
    EXPECT_EQ(puppet->Mode(), eng::PuppetMode::Kinematic);
    tw.Step(5, 0.016f);
    EXPECT_EQ(puppet->Mode(), eng::PuppetMode::Kinematic);
    tw.Step(2, 0.016f);
    EXPECT_EQ(puppet->Mode(), eng::PuppetMode::Active);
}

TEST_F(Freezer, UnfreezeReleasesThePuppetAndTheHoldStillEndsLater) {
    freezer->Freeze();
    tw.Step(1);
    freezer->Unfreeze();
    EXPECT_EQ(puppet->Mode(), eng::PuppetMode::Active);
    // Something holds the puppet again: the freeze's own switch back still lands.
    puppet->SetMode(eng::PuppetMode::Kinematic);
    tw.Step(10, 0.016f);
    EXPECT_EQ(puppet->Mode(), eng::PuppetMode::Active);
}

}  // namespace

#include "engine/physics/Physics.h"
#include "tests/game/core/GameSceneFixture.h"

namespace {

// The shipped game scene frozen and unfrozen: props, the player's mover and every ragdoll limb
// get back the kinematic flag each had, and the puppet is active again.
class GameSceneFreeze : public game_scene_test::GameSceneTest {};

TEST_F(GameSceneFreeze, EveryBodyGetsItsOwnStateBack) {
    GlobalFreezer::IsFreezed = false;
    // The props and the player only; the bots' limbs freeze with the bots, checked with them.
    if (eng::GameObject* bots = tw.FindInScene("Bots")) eng::Destroy(bots);
    if (eng::GameObject* east = tw.FindInScene("EastYard")) eng::Destroy(east);
    // The explosives corner's barrels, charges and mine are checked with the explosives.
    if (eng::GameObject* explosives = tw.FindInScene("Explosives")) eng::Destroy(explosives);
    tw.StepSeconds(1);  // the props land, the puppet stands
    std::vector<eng::Rigidbody*> bodies;
    eng::Physics::GetActiveBodies(bodies);
    ASSERT_GE(bodies.size(), 7u);  // six props and the mover at least
    std::vector<bool> before;
    for (eng::Rigidbody* rb : bodies) before.push_back(rb->IsKinematic());
    eng::Rigidbody* mover = Get<eng::Rigidbody>("Body");
    auto* puppet = Get<eng::RagdollPuppet>("Puppet");
    ASSERT_TRUE(mover && puppet);
    ASSERT_FALSE(mover->IsKinematic());

    GlobalFreezer::ToggleFreeze();
    ASSERT_TRUE(GlobalFreezer::IsFreezed);
    tw.StepSeconds(0.5f);
    // The world holds still; the player (mover and, after its short hold, its puppet) does not.
    int props = 0;
    for (eng::Rigidbody* rb : bodies) {
        if (rb == mover || rb->transform().IsChildOf(&puppet->transform())) continue;
        EXPECT_TRUE(rb->IsKinematic()) << rb->gameObject().Name();
        ++props;
    }
    // four props, six grab props, the shooting range's two crates, the goal bin's three gems, the boss
    // and its door, the arena's two columns and its start pad, the Titan, the arena boss's five limbs
    // and head
    EXPECT_EQ(props, 27);
    EXPECT_FALSE(mover->IsKinematic());
    EXPECT_EQ(puppet->Mode(), eng::PuppetMode::Active);

    GlobalFreezer::ToggleFreeze();
    EXPECT_FALSE(GlobalFreezer::IsFreezed);
    tw.Step();
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(bodies[i]->IsKinematic(), before[i]) << bodies[i]->gameObject().Name();
    EXPECT_EQ(puppet->Mode(), eng::PuppetMode::Active);

    // The world moves again: a crate lifted and let go falls.
    eng::Rigidbody* crate = Get<eng::Rigidbody>("Crate");
    crate->SetPosition(crate->Position() + eng::Vector3(0, 3, 0));
    float lifted = crate->Position().y;
    tw.StepSeconds(0.3f);
    EXPECT_LT(crate->Position().y, lifted - 0.2f);
}

}  // namespace
