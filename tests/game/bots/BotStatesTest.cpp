/*
 * Times how a bot's state component changes its mind. A listener stores each new state with the
 * game time, and the gap between two neighbours is compared with the shortest period of the
 * earlier state, since that state sets how long the wait is. Full activity makes the gaps exact
 * and no activity stretches them by up to 15 s; stopping and restarting are then judged by the
 * same list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/bots/BotStates.h"
#include "tests/support/TestWorld.h"

namespace {

struct Decisions : ::testing::Test {
    testing_support::TestWorld tw{7};
    BotStates* states = nullptr;
    std::vector<std::pair<double, States>> seen;

    void Make(float activity) {
        tw.LoadSceneText(R"({"objects":[{"name":"Bot","components":[{"type":"BotStates","_activity":)" +
                         std::to_string(activity) + "}]}]}");
        states = tw.FindInScene("Bot")->GetComponent<BotStates>();
        states->OnDecisionChanged.Add(this, [this](States st) { seen.emplace_back(eng::Time::GameTime(), st); });
    }
};

TEST_F(Decisions, AtFullActivityEachPeriodIsExactlyTheShortestForTheStateBeforeIt) {
    Make(1);
    tw.StepSeconds(400);
    ASSERT_GT(seen.size(), 10u);
    EXPECT_NEAR(seen[0].first, 1.0, 0.02);
    // Starts at 1 because a gap needs the entry before it.
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_NE(seen[i].second, States::Aggressive);
        EXPECT_NEAR(seen[i].first - seen[i - 1].first, BotStates::MinPeriod(seen[i - 1].second), 0.02) << i;
    }
}

TEST_F(Decisions, AtNoActivityPeriodsReachFifteenSecondsBeyondTheShortest) {
    Make(0);
    tw.StepSeconds(1500);
    ASSERT_GT(seen.size(), 20u);
    float longestBeyond = 0;
    for (size_t i = 1; i < seen.size(); ++i) {
        const double beyond = seen[i].first - seen[i - 1].first - BotStates::MinPeriod(seen[i - 1].second);
        EXPECT_GE(beyond, -0.02);
        EXPECT_LE(beyond, 15.02);
        longestBeyond = std::max(longestBeyond, static_cast<float>(beyond));
    }
    // Guards against a stretch that stays small, which the bounds in the loop would let pass.
    EXPECT_GT(longestBeyond, 10);
}

TEST_F(Decisions, StopHoldsItsStateAndRestartsLeaveExactlyOneRoutine) {
    Make(1);
    tw.StepSeconds(2);
    states->Stop(States::Aggressive);
    seen.clear();
    tw.StepSeconds(60);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(states->CurrentState, States::Aggressive);
    EXPECT_FALSE(states->Deciding());
    for (int i = 0; i < 4; ++i) states->Restart();
    EXPECT_EQ(states->CurrentState, States::Idle);
    // Entries from before the restarts would make a gap that spans them.
    seen.clear();
    tw.StepSeconds(300);
    // One routine: the decisions keep their exact periods; several would interleave.
    ASSERT_GT(seen.size(), 10u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i].first - seen[i - 1].first, BotStates::MinPeriod(seen[i - 1].second), 0.02) << i;
}

}  // namespace
