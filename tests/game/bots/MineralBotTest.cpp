// The mineral creature on a bare floor: lured open by a tagged object, it swallows what is in
// its mouth 2 s into its lunge, removes bots and kills anything else, spits a resource after
// eating a bot, sends "feeding" once per swallow, and runs off when hurt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/pool/ObjectPool.h"
#include "engine/sdk/ScriptedSdks.h"
#include "engine/sdk/Services.h"
#include "game/GameModules.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/bots/MineralBot.h"
#include "game/bots/ShockBotBase.h"
#include "game/core/damage/Health.h"
#include "game/core/GlobalFreezer.h"
#include "tests/support/TestWorld.h"

using eng::Vector3;

namespace {

// The creature at the origin facing +Z (its mouth 1.8 m ahead), two way points, and a
// kamikaze shock bot and a tagged crate with 50 hit points standing off to the side.
struct MineralRig : ::testing::Test {
    testing_support::TestWorld tw{9};
    std::shared_ptr<eng::sdk::ScriptedCustomEvents> events = std::make_shared<eng::sdk::ScriptedCustomEvents>();
    MineralBot* creature = nullptr;
    int deleted = 0;

    MineralRig() {
        eng::ObjectPool::Clear();
        GlobalFreezer::IsFreezed = false;
        AnalyticsSender::ResetStatics();
        eng::sdk::Services::Install(std::static_pointer_cast<eng::sdk::CustomEvents>(events));
        InstallGameModules(tw.engine(), false);
        ShockBotBase::OnDeleted.Add(this, [this] { ++deleted; });
        eng::Scene* s = tw.LoadSceneText(R"({"objects":[
          {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[60,1,60]}]},
          {"id":"wp1","name":"WayPoint","position":[12,0,-12]},
          {"instance":"templates/MineralBot.json","name":"MineralBot","position":[0,0,0],
           "changes":{".":{"MineralBot":{"_wayPoints":[{"ref":"wp1"}]}}}},
          {"instance":"templates/ShockBot.json","name":"ShockBot","position":[-15,0,10]},
          {"name":"Crate","position":[15,0.5,10],"components":[{"type":"Rigidbody","isKinematic":true,"useGravity":false},
            {"type":"BoxCollider"},{"type":"Health","HP":50},{"type":"TriggerId","Id":"Food"}]}]})");
        tw.world().OnSceneLoaded.Raise(*s);
        creature = tw.FindInScene("MineralBot")->GetComponent<MineralBot>();
        tw.Step(2);
    }
    ~MineralRig() override {
        ShockBotBase::OnDeleted.Remove(this);
        eng::sdk::Services::Reset();
        AnalyticsSender::ResetStatics();
        eng::ObjectPool::Clear();
    }
    std::vector<std::string> Feeding() const {
        std::vector<std::string> kinds;
        for (const auto& e : events->sent)
            if (e.name == "feeding") kinds.push_back(e.params.count("type") ? e.params.at("type") : "?");
        return kinds;
    }
    int Resources() {
        int n = 0;
        tw.world().ForEachObject([&](const eng::GameObject& o) { n += o.Name() == "MineralResource" && o.ActiveInHierarchy(); });
        return n;
    }
    // Puts a standing object into the mouth (2.5 m ahead).
    void Feed(const std::string& name) {
        eng::GameObject* o = tw.FindInScene(name);
        if (auto* agent = o->GetComponent<eng::NavMeshAgent>()) agent->Warp({0, 0, 2.5f});
        else o->transform().SetPosition({0, 0.5f, 2.5f});
    }
    // Steps until the creature is in state S, at most `limit` seconds; the seconds it took.
    template <class S>
    float Until(float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (creature->StateMachine.IsInState<S>()) return static_cast<float>(i) / 60.0f;
            tw.Step();
        }
        return -1;
    }
};

TEST_F(MineralRig, AShockBotPushedIntoItsMouthIsSwallowedRemovedAndPaidForWithAResource) {
    ASSERT_TRUE(creature->StateMachine.IsInState<MineralBot::Idle>());
    Feed("ShockBot");
    // Opening (0.6 s), then the first scan half a second later.
    EXPECT_GT(Until<MineralBot::PreConsume>(2), 0.3f);
    const float scan = Until<MineralBot::Consume>(2);
    EXPECT_NEAR(scan, 0.5f, 0.05f);
    EXPECT_NE(creature->EatingTarget(), nullptr);
    tw.StepSeconds(1.9f);
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(Feeding().empty());
    tw.StepSeconds(0.2f);
    EXPECT_EQ(deleted, 1) << "swallowed 2 s into the lunge";
    EXPECT_EQ(Feeding(), std::vector<std::string>{"ShockBot"});
    tw.StepSeconds(3);
    EXPECT_EQ(tw.FindInScene("ShockBot"), nullptr) << "removed 2 s after the swallow";
    // The consume animation (2.6 s) ends, and 3 s later the resource comes out.
    EXPECT_EQ(Resources(), 0);
    tw.StepSeconds(0.7f);
    EXPECT_EQ(Resources(), 1);
    tw.Step(2);
    EXPECT_TRUE(creature->StateMachine.IsInState<MineralBot::Idle>()) << "it ate within 4 m of home";
    EXPECT_EQ(Feeding().size(), 1u);
}

TEST_F(MineralRig, ADamageableThingThatIsNoBotIsKilledWithoutAResource) {
    Feed("Crate");
    ASSERT_GT(Until<MineralBot::Consume>(3), 0);
    tw.StepSeconds(2.1f);
    EXPECT_TRUE(tw.FindInScene("Crate")->GetComponent<Health>()->IsDead);
    EXPECT_EQ(Feeding(), std::vector<std::string>{"other"});
    tw.StepSeconds(5);
    EXPECT_EQ(Resources(), 0);
    EXPECT_TRUE(creature->StateMachine.IsInState<MineralBot::Idle>());
}

TEST_F(MineralRig, AFollowerInTheMouthIsLeftWholeButPaysAResource) {
    eng::GameObject* plague = tw.world().Instantiate(tw.world().LoadTemplate("templates/PlagueBot.json"), Vector3{0, 0, 4.2f},
                                                     eng::QuatIdentity());
    tw.Step(2);
    Feed("Crate");  // the lure takes tagged things only; the follower stands where the lunge ends
    ASSERT_GT(Until<MineralBot::Consume>(3), 0);
    tw.StepSeconds(2.1f);
    EXPECT_FALSE(plague->GetComponent<Health>()->IsDead);
    EXPECT_EQ(Feeding(), std::vector<std::string>{"other"}) << "no humanoid or kamikaze among what it ate";
    tw.StepSeconds(4);
    EXPECT_EQ(Resources(), 1) << "a bot's health counts as a bot eaten";
    EXPECT_NE(tw.FindInScene("PlagueBot"), nullptr);
}

TEST_F(MineralRig, ASwallowThatFindsNothingSendsNothingAndCloses) {
    Feed("Crate");
    ASSERT_GT(Until<MineralBot::Consume>(3), 0);
    tw.StepSeconds(0.5f);
    tw.FindInScene("Crate")->transform().SetPosition({15, 0.5f, 10});  // pulled away in time
    tw.StepSeconds(6);
    EXPECT_TRUE(Feeding().empty());
    EXPECT_EQ(Resources(), 0);
    EXPECT_FALSE(tw.FindInScene("Crate")->GetComponent<Health>()->IsDead);
    EXPECT_TRUE(creature->StateMachine.IsInState<MineralBot::Idle>());
}

TEST_F(MineralRig, AGunRayReachesItsShellThroughTheLure) {
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast({0, 0.9f, 12}, {0, 0, -1}, hit, 30, -773));
    EXPECT_GT(hit.distance, 10.0f) << "the lure in front of it stops no shot";
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->GetComponentInParent<MineralBot>(), creature);
}

TEST_F(MineralRig, FrozenItsStatesHoldButItsRunningSwallowGoesOn) {
    Feed("Crate");
    ASSERT_GT(Until<MineralBot::Consume>(3), 0);
    GlobalFreezer::IsFreezed = true;
    GlobalFreezer::OnFreeze.Raise();
    EXPECT_FALSE(creature->Enabled());
    tw.StepSeconds(2.2f);
    EXPECT_TRUE(tw.FindInScene("Crate")->GetComponent<Health>()->IsDead) << "the lunge's swallow still comes";
    GlobalFreezer::IsFreezed = false;
    GlobalFreezer::OnUnfreeze.Raise();
    EXPECT_TRUE(creature->Enabled());
}

TEST_F(MineralRig, HurtItRunsToAWayPointAndRestsThere) {
    creature->GetComponent<Health>()->ApplyDamage(10);
    EXPECT_TRUE(creature->StateMachine.IsInState<MineralBot::Movilng>());
    creature->GetComponent<Health>()->ApplyDamage(10);  // running: no new destination
    EXPECT_GT(Until<MineralBot::Idle>(15), 0) << "never arrived";
    EXPECT_LT(eng::Distance(creature->transform().Position(), {12, 0, -12}), 1.0f);
    creature->GetComponent<Health>()->Kill();
    EXPECT_TRUE(creature->StateMachine.IsInState<MineralBot::Death>());
    EXPECT_TRUE(creature->IsDead());
    creature->GetComponent<Health>()->ApplyDamage(10);
    EXPECT_TRUE(creature->StateMachine.IsInState<MineralBot::Death>()) << "dead for good";
}

}  // namespace
