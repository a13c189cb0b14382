// The play zones corner of the game scene, played as a person would: walk hurt into the healing
// spot and watch the hit points climb by its rate, walk into the garden zone and see it switch,
// drop the gems into the goal bin and find it completed at the next start; and a crate dropped
// onto a bot's head hurts the bot by its impact.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotRagdollPart.h"
#include "game/core/world/CousumeTrigger.h"
#include "tests/play/PlaySession.h"

using eng::Vector3;
using eng::input::Key;

namespace {

// The healing spot's centre and its rate, as the scene places them.
const Vector3 kHealSpot{-5.5f, 0, -10.5f};
constexpr int kHealPerSecond = 10;

std::vector<eng::GameObject*> Named(play::PlaySession& s, const std::string& name) {
    std::vector<eng::GameObject*> found;
    s.world().world().ForEachObject([&](eng::GameObject& g) {
        if (g.Name() == name) found.push_back(&g);
    });
    return found;
}

TEST(PlayZones, AHurtPlayerWalkingIntoTheHealingSpotGainsTenHitPointsASecondUpToFull) {
    play::PlaySession s([](eng::Json& j) { play::PlacePlayer(j, {kHealSpot.x, 0, kHealSpot.z + 3.5f}); });
    s.Seconds(1.0f);
    s.health->ApplyDamage(60);
    const int hurt = s.Hp();
    ASSERT_LT(hurt, 60) << "the hit got through";
    s.Seconds(2.0f);
    EXPECT_EQ(s.Hp(), hurt) << "no healing outside the spot";

    s.Hold(Key::S);
    ASSERT_TRUE(s.Until([&] { return std::hypot(s.Position().x - kHealSpot.x, s.Position().z - kHealSpot.z) < 1.0f; }, 5.0f))
        << "did not reach the spot: at " << s.Position().x << " " << s.Position().z;
    s.Release(Key::S);
    const int atEntry = s.Hp();
    EXPECT_LE(atEntry, hurt + kHealPerSecond) << "at most one heal on the way in";
    std::vector<int> perSecond;
    for (int i = 0; i < 3; ++i) {
        const int before = s.Hp();
        s.Seconds(1.0f);
        perSecond.push_back(s.Hp() - before);
    }
    EXPECT_EQ(perSecond, (std::vector<int>{kHealPerSecond, kHealPerSecond, kHealPerSecond}));
    s.Seconds(10.0f);
    EXPECT_EQ(s.Hp(), s.health->TotalHP) << "full, and no further";

    s.health->ApplyDamage(30);
    const int left = s.Hp();
    s.Hold(Key::W);
    s.Seconds(1.5f);
    s.Release(Key::W);
    ASSERT_GT(std::hypot(s.Position().x - kHealSpot.x, s.Position().z - kHealSpot.z), 2.0f) << "walked out";
    const int outside = s.Hp();
    EXPECT_LE(outside - left, kHealPerSecond * 2) << "healing stopped at the edge";
    s.Seconds(3.0f);
    EXPECT_EQ(s.Hp(), outside) << "no healing once outside";
}

TEST(PlayZones, WalkingIntoTheGardenLightsItUpAndDropsTheGateAndLeavingDarkensIt) {
    play::PlaySession s([](eng::Json& j) { play::PlacePlayer(j, {-9, 0, -4}); });
    s.Seconds(0.5f);
    eng::GameObject* light = s.world().FindInScene("GardenLight");
    eng::GameObject* gate = s.world().FindInScene("GardenGate");
    eng::GameObject* flowers = s.world().FindInScene("GardenFlowers");
    ASSERT_TRUE(light && gate && flowers);
    EXPECT_FALSE(light->ActiveSelf());
    EXPECT_TRUE(gate->ActiveSelf());
    EXPECT_FALSE(flowers->ActiveSelf());

    s.Hold(Key::S);
    ASSERT_TRUE(s.Until([&] { return s.Position().z < -7.0f; }, 4.0f));
    s.Release(Key::S);
    s.Seconds(0.3f);
    EXPECT_TRUE(light->ActiveSelf());
    EXPECT_FALSE(gate->ActiveSelf());
    EXPECT_TRUE(flowers->ActiveSelf()) << "the zone opened";
    EXPECT_EQ(s.LogCount("Enter zone GardenZone"), 1);

    s.Hold(Key::W);
    ASSERT_TRUE(s.Until([&] { return s.Position().z > -5.5f; }, 4.0f));
    s.Release(Key::W);
    s.Seconds(0.3f);
    EXPECT_FALSE(light->ActiveSelf());
    EXPECT_TRUE(gate->ActiveSelf());
    EXPECT_TRUE(flowers->ActiveSelf()) << "it stays open";
    EXPECT_EQ(s.LogCount("Exit zone GardenZone"), 1);
}

TEST(PlayZones, ThreeGemsInTheBinCompleteItAndTheNextStartFindsItCompleted) {
    {
        play::PlaySession s;
        s.Seconds(0.5f);
        auto* bin = s.world().FindInScene("GoalBin")->GetComponent<CousumeTrigger>();
        const std::vector<eng::GameObject*> gems = Named(s, "Gem");
        ASSERT_EQ(gems.size(), 3u);
        for (eng::GameObject* g : gems) {
            eng::Rigidbody* gem = g->GetComponent<eng::Rigidbody>();
            gem->transform().SetPosition({-12, 2.0f, -6});
            gem->SetVelocity({0, 0, 0});
            s.Seconds(1.5f);
        }
        EXPECT_EQ(bin->Count(), 0);
        EXPECT_EQ(eng::Prefs::GetInt("goalBin", -1), 1);
        EXPECT_EQ(eng::Prefs::GetInt("goalBinC", -1), 0);
        EXPECT_TRUE(s.world().FindInScene("GoalFlag")->ActiveSelf()) << "the reward shows";
        EXPECT_TRUE(Named(s, "Gem").empty()) << "delivered gems are removed";
    }
    // The next start reads what this one saved (each session has a data folder of its own).
    const int done = eng::Prefs::GetInt("goalBin", 0), count = eng::Prefs::GetInt("goalBinC", 0);
    play::PlaySession next([&](eng::Json&) {
        eng::Prefs::SetInt("goalBin", done);
        eng::Prefs::SetInt("goalBinC", count);
    });
    next.Seconds(0.5f);
    EXPECT_TRUE(next.world().FindInScene("GoalFlag")->ActiveSelf()) << "completion replayed at start";
}

// A crate dropped 3 m onto a standing bot's head strikes at about 7.7 m/s: its first contact
// deals a tenth of the impulse, m × v, above 100; a light crate's impulse stays below and deals
// nothing. Each mass in a fresh scene, with the one bot alone in the yard.
TEST(PlayZones, ACrateDroppedOnABotsHeadHurtsItByATenthOfItsImpulse) {
    struct Case {
        float mass;
        int firstHitMin, firstHitMax;
    } cases[] = {{5, 0, 0}, {40, 26, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        play::PlaySession s([](eng::Json& j) {
            for (eng::Json& o : j["objects"])
                if (o.value("id", "") == "bots") {
                    eng::Json first = o["children"][0];
                    first["position"] = eng::Json::array({0, 0, 8});
                    o["children"] = eng::Json::array({first});
                }
            for (eng::Json& o : j["objects"])
                if (o.value("id", "") == "attentionPoints") o["children"] = eng::Json::array({{{"name", "Point"}, {"position", {0, 0, 8}}}});
        });
        s.Seconds(1.0f);
        auto* health = s.world().FindInScene("HumanoidBot")->GetComponent<BotHealth>();
        ASSERT_NE(health, nullptr);
        std::vector<BotRagdollPart*> parts;
        health->GetComponentsInChildren(parts, true);
        eng::Transform* head = nullptr;
        for (auto* p : parts)
            if (p->gameObject().Name() == "Head") head = &p->transform();
        ASSERT_NE(head, nullptr);
        const int before = health->HP;

        eng::GameObject* crate = s.world().world().CreateObject("DropCrate");
        crate->transform().SetPosition(head->Position() + Vector3{0, 3.2f, 0});
        crate->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
        crate->AddComponent<eng::Rigidbody>()->SetMass(c.mass);
        crate->AddComponent<eng::BoxCollider>();
        int firstHit = -1;
        s.Seconds(1.5f, [&] {
            if (firstHit < 0 && health->HP != before) firstHit = before - health->HP;
        });
        const int dealt = before - health->HP;
        if (c.firstHitMax == 0) {
            EXPECT_EQ(dealt, 0) << "an impulse below 100 deals nothing";
        } else {
            EXPECT_GE(firstHit, c.firstHitMin);
            EXPECT_LE(firstHit, c.firstHitMax);
            EXPECT_LE(dealt, 2 * c.firstHitMax) << "what the crate strikes after the head adds less";
        }
    }
}

}  // namespace
