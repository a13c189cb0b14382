/*
 * Checks the views that tell the player whether a reward can be had: a timer that follows the
 * longer of two countdowns, an indicator that switches between three child objects, and a debug
 * view. The fixtures build their objects inactive and wire them first, since activation is what
 * makes a view choose its state. The manager's cooldown is started through a reward, while the
 * local timer's value is simply assigned.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ads/RewardReadyIndicator.h"
#include "game/ads/RewardTimer.h"
#include "game/ads/RewardTimerWithLocal.h"
#include "game/ads/ShowMediationDebug.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using std::chrono::seconds;

class LocalTimerTest : public AdsTest {
protected:
    void SetUp() override {
        ads = BringUp();
        local = tw.Create("Local")->AddComponent<FakePublicTimer>();
        holder = tw.Create("Timer");
        holder->SetActive(false);
        timer = holder->AddComponent<RewardTimerWithLocal>();
        timer->LocalTimerObj = local;
    }
    // Starts a manager cooldown of `left` seconds.
    void Cooldown(int left) {
        // The length is set before the reward, because the reward is what starts the countdown
        // with it.
        ads->SetGlobalRewardDelay(left);
        ads->HandleUserEarnedReward();
    }
    AdsInit* ads = nullptr;
    FakePublicTimer* local = nullptr;
    eng::GameObject* holder = nullptr;
    RewardTimerWithLocal* timer = nullptr;
};

TEST_F(LocalTimerTest, FollowsTheLongerOfTheCooldownAndTheLocalTimer) {
    struct Case {
        int local, cooldown;
        bool followsLocal;
    };
    // The cases cover a longer local timer, one that is not running, a tie and a shorter one that
    // is still running. At 40 against 40 the local timer wins; at 10 against 40 the cooldown does.
    const Case cases[] = {{300, 40, true}, {0, 40, false}, {40, 40, true}, {10, 40, false}};
    for (const Case& c : cases) {
        local->value = seconds(c.local);
        Cooldown(c.cooldown);
        holder->SetActive(true);
        // The casts give both branches one common type and make the comparison use the interface
        // pointer, whose address may differ from that of the object.
        IPublicTimer* want = c.followsLocal ? static_cast<IPublicTimer*>(local) : static_cast<IPublicTimer*>(ads);
        EXPECT_EQ(timer->Following(), want) << c.local << " local, " << c.cooldown << " cooldown";
        holder->SetActive(false);
        // Deactivating lets go of the followed timer, so the next case chooses afresh.
        EXPECT_EQ(timer->Following(), nullptr);
    }
}

TEST_F(LocalTimerTest, HidesItselfAndEndsWhenNeitherRuns) {
    int ends = 0;
    timer->OnTimerEnds += [&] { ++ends; };
    // No cooldown was started and no local time set, so activation itself ends the timer: the
    // object switches itself off and the end event fires once, with no frame stepped.
    holder->SetActive(true);
    EXPECT_FALSE(holder->ActiveSelf());
    EXPECT_EQ(ends, 1);
}

class IndicatorTest : public AdsTest {
protected:
    // Kept out of `SetUp` so a test can decide whether the manager is already running when the
    // indicator is built. The root stays inactive until the test has set the targets.
    void Build() {
        root = tw.Create("Indicator");
        root->SetActive(false);
        take = tw.Create("Take", root);
        unavailable = tw.Create("Unavailable", root);
        timerObj = tw.Create("TimerObj", root);
        local = tw.Create("Local")->AddComponent<FakePublicTimer>();
        rt = timerObj->AddComponent<RewardTimerWithLocal>();
        rt->LocalTimerObj = local;
        indicator = root->AddComponent<RewardReadyIndicator>();
    }
    // Which of the three is shown: "take", "unavailable" or "timer" (or a mix, comma-joined).
    std::string Shown() const {
        std::string s;
        auto add = [&](eng::GameObject* o, const char* n) {
            if (o->ActiveSelf()) s += s.empty() ? n : std::string(",") + n;
        };
        add(take, "take");
        add(unavailable, "unavailable");
        add(timerObj, "timer");
        return s;
    }
    eng::GameObject *root = nullptr, *take = nullptr, *unavailable = nullptr, *timerObj = nullptr;
    RewardTimerWithLocal* rt = nullptr;
    FakePublicTimer* local = nullptr;
    RewardReadyIndicator* indicator = nullptr;
};

TEST_F(IndicatorTest, ShowsTakeUnavailableOrTimerByAdAndCooldown) {
    sdk->fills = false;
    AdsInit* ads = BringUp();
    Build();
    indicator->SetTargets(take, unavailable, timerObj, rt);
    root->SetActive(true);
    EXPECT_EQ(Shown(), "unavailable");
    // A load brings the take object back.
    sdk->fills = true;
    // Loading by hand avoids waiting for the retry. The indicator is not asked to check again, so
    // it has to react to the load itself.
    ads->LoadRewardedAd();
    EXPECT_EQ(Shown(), "take");
    // A local timer of exactly 120 s left shows the timer, not the take object.
    indicator->LocalTimer = local;
    local->value = seconds(120);
    // The fake's value is assigned directly, so the indicator is told to look again after each
    // change.
    indicator->CheckReady();
    EXPECT_EQ(Shown(), "timer");
    local->value = seconds(0);
    indicator->CheckReady();
    EXPECT_EQ(Shown(), "take");
    // After a reward: the cooldown text, until its end brings the take object back.
    AdsInit::ShowRewardedS(nullptr);
    indicator->CheckReady();
    EXPECT_EQ(Shown(), "timer");
    // 61 s is one second past the 60 s cooldown. No `CheckReady` call follows, so the switch back
    // has to come from the timer's end.
    tw.Step(61 * 60);
    EXPECT_EQ(Shown(), "take");
}

TEST_F(IndicatorTest, ASceneStartedBeforeTheSdkUpdatesOnTheFirstLoad) {
    tw.Create("Ads")->AddComponent<AdsInit>();
    Build();
    indicator->SetTargets(take, unavailable, timerObj, rt);
    take->SetActive(false);
    timerObj->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(Shown(), "unavailable");  // as the scene set it
    // Long enough for the SDK's three-second start and the first load, which replaces the state
    // set by hand above.
    tw.StepSeconds(3.2f);
    EXPECT_EQ(Shown(), "take");
}

TEST_F(AdsTest, TheMediationDebugViewIsOnlyReachableInDeveloperBuilds) {
    eng::GameObject* o = tw.Create("Debug");
    ShowMediationDebug* d = o->AddComponent<ShowMediationDebug>();
    d->Show();
    int shown = CountCalls("ShowMediationDebugger");
    // Both outcomes are written out because the constant depends on the build, and a given build
    // runs just one of them.
    if (ShowMediationDebug::kAvailable) {
        EXPECT_TRUE(o->ActiveSelf());
        EXPECT_EQ(shown, 1);
    } else {
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_EQ(shown, 0);
    }
}

}  // namespace
