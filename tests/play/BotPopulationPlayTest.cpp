// The yard's population as a player meets it: the autospawner's group joins the yard's five,
// bots killed are replaced once their bodies are cleared, one per top-up, back to the minimum;
// the red pad drops two bots that go for the player, the blue pad clears the yard's west half.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/bots/AgroToPlayer.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotLimiter.h"
#include "game/building/BuildingBotsLimit.h"
#include "game/building/BuildingController.h"
#include "tests/play/PlaySession.h"

namespace {

using eng::Vector3;

std::vector<BotBehaviour*> LiveBots(play::PlaySession& s) {
    std::vector<BotBehaviour*> all, live;
    s.world().world().FindObjectsOfType(all);
    for (BotBehaviour* b : all)
        if (!b->IsDeath) live.push_back(b);
    return live;
}

bool InYard(Vector3 p) { return p.x > -12 && p.x < 13 && p.z > 10 && p.z < 28; }

TEST(BotPopulationPlay, KilledBotsAreReplacedBackToFiveWithinATopUpOfTheirBodiesClearing) {
    play::PlaySession s([](eng::Json& scene) { play::StartPopulation(scene); });
    s.Seconds(3);  // the group comes 3 s after the scene starts; the session settled 0.5 s of it
    ASSERT_EQ(LiveBots(s).size(), 9u) << "the yard's five and a group of four";
    BuildingBotsLimit* limit = BuildingController::BotsLimitS();
    ASSERT_TRUE(limit);

    std::vector<BotBehaviour*> bots = LiveBots(s);
    for (int i = 0; i < 5; ++i) bots[static_cast<size_t>(i)]->GetComponent<BotHealth>()->Kill();
    EXPECT_EQ(LiveBots(s).size(), 4u);
    // The dead still count until their bodies are cleared: retired 10 s after the death, then
    // removed by their removal feedback.
    ASSERT_TRUE(s.Until([&] { return limit->CurrentBotsCount < 5; }, 12)) << "the bodies were never cleared";
    EXPECT_EQ(limit->CurrentBotsCount, 4);
    ASSERT_TRUE(s.Until([&] { return LiveBots(s).size() == 5u; }, 5.1f)) << "no replacement within a top-up";
    for (BotBehaviour* b : LiveBots(s)) EXPECT_TRUE(InYard(b->transform().Position()));

    int most = 0;
    s.Seconds(15, [&] { most = std::max(most, static_cast<int>(LiveBots(s).size())); });
    EXPECT_EQ(most, 5) << "the population went past its minimum";
    EXPECT_LE(BotLimiter::Count(), BotLimiter::MaxBotsCount);
}

TEST(BotPopulationPlay, TheRedPadDropsTwoBotsThatGoForThePlayer) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {11.5f, 0, 26.5f}); });
    s.Seconds(0.5f);
    std::vector<BotBehaviour*> bots = LiveBots(s);
    ASSERT_EQ(bots.size(), 7u);
    int hostile = 0;
    for (BotBehaviour* b : bots) hostile += b->GetComponent<AgroToPlayer>() != nullptr;
    EXPECT_EQ(hostile, 2);
    s.Seconds(2);
    EXPECT_EQ(s.world().FindInScene("BotDrop"), nullptr) << "the used drop stayed";
}

TEST(BotPopulationPlay, TheBluePadClearsTheBotsInTheYardsWestHalf) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {-13, 0, 20}); });
    s.Frames(2);
    std::vector<BotBehaviour*> bots = LiveBots(s);
    int west = 0;
    for (BotBehaviour* b : bots) {
        const Vector3 p = b->transform().Position();
        west += p.x > -11 && p.x < -1 && p.z > 11 && p.z < 27;
    }
    EXPECT_EQ(west, 0) << "a bot in the swept box is still there";
    EXPECT_GE(bots.size(), 2u) << "the sweep reached past its box";
    EXPECT_LT(bots.size(), 5u) << "nothing was swept";
    EXPECT_EQ(BotLimiter::Count(), static_cast<int>(bots.size()));
}

}  // namespace
