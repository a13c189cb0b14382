// The boss activator's countdown as the hub reports it: the spawn 1 s after enabling, the ticks,
// the skip and the debug end, the saved "activeBoss", the freeze, the release, and the next boss
// after a death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/bosses/BossActivator.h"
#include "game/bosses/BossBehaviour.h"
#include "game/bosses/BossEventsStatic.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/damage/Health.h"
#include "tests/support/TestWorld.h"

namespace {

// Listens to the boss events and keeps what they report, with the time of each tick, so that the
// tests can check a whole countdown afterwards. Each test calls Start itself once the saved state
// is as it wants it.
struct Countdown : ::testing::Test {
    testing_support::TestWorld tw{5};
    BossActivator* activator = nullptr;
    eng::GameObject* skip = nullptr;
    std::vector<int> ticks;
    std::vector<double> tickTimes;
    int spawns = 0, shows = 0, hides = 0, released = 0, deaths = 0;
    double releaseTime = -1;
    Health* lastHealth = nullptr;
    // Only its address is used, as the key under which all listeners are added and later removed.
    int key = 0;

    Countdown() {
        // The flag is static, so it is reset before and after each test. One left on would stop
        // the next countdown.
        GlobalFreezer::IsFreezed = false;
        BossEventsStatic::OnTickTimer.Add(&key, [this](int s) {
            ticks.push_back(s);
            tickTimes.push_back(eng::Time::TimeF());
        });
        BossEventsStatic::OnActivateBoss.Add(&key, [this](Health* h) {
            ++spawns;
            lastHealth = h;
        });
        BossEventsStatic::OnShowTimer.Add(&key, [this] { ++shows; });
        BossEventsStatic::OnHideTimer.Add(&key, [this] { ++hides; });
        BossActivator::OnBossReleased.Add(&key, [this] {
            ++released;
            releaseTime = eng::Time::TimeF();
        });
        BossActivator::OnBossDeath.Add(&key, [this] { ++deaths; });
    }
    ~Countdown() override {
        // The events are static and the lambdas hold this fixture, so each listener has to go
        // before the fixture does. The four events without an argument share a type and fit one
        // loop, while the other two are removed one by one.
        for (auto* e : {&BossEventsStatic::OnShowTimer, &BossEventsStatic::OnHideTimer, &BossActivator::OnBossReleased,
                        &BossActivator::OnBossDeath})
            e->Remove(&key);
        BossEventsStatic::OnTickTimer.Remove(&key);
        BossEventsStatic::OnActivateBoss.Remove(&key);
        GlobalFreezer::IsFreezed = false;
    }
    // Separate from the constructor because a test may have to save "activeBoss" before the
    // activator comes to life.
    void Start() {
        // The template's root is inactive and its boss component disabled, so nothing acts before
        // the activator makes its copy. The boss sits one level below the root, which is why the
        // tests reach the spawned root through its parent.
        tw.LoadSceneText(R"({"objects":[
          {"id":"template","name":"BossTemplate","active":false,"children":[
            {"id":"boss","name":"Boss","components":[{"type":"BossBehaviour","enabled":false},{"type":"Health","HP":1000}]}]},
          {"id":"way","name":"Way","position":[3,0,3]},
          {"id":"skip","name":"Skip","active":false},
          {"id":"activator","name":"Activator","components":[{"type":"BossActivator",
            "_availableBosses":[{"ref":"template"}],"_wayTargets":[{"ref":"way"}],"_skipInteractionObject":{"ref":"skip"}}]}]})");
        activator = tw.FindInScene("Activator")->GetComponent<BossActivator>();
        skip = tw.FindInScene("Skip");
    }
    // Asked anew each time, since the activator replaces its boss after a death.
    BossBehaviour* Boss() { return activator->CurrentBoss.Get(); }
};

TEST_F(Countdown, AFirstStartCountsThirtySecondsAndReleasesOneSecondAfterZero) {
    Start();
    EXPECT_EQ(BossActivator::CurrentInstance.Get(), activator);
    tw.StepSeconds(0.95f);
    EXPECT_EQ(spawns, 0);
    tw.StepSeconds(0.1f);
    ASSERT_EQ(spawns, 1) << "the boss is spawned 1 s after enabling";
    EXPECT_EQ(shows, 1);
    ASSERT_NE(Boss(), nullptr);
    EXPECT_FALSE(Boss()->Enabled()) << "it waits behind the doors";
    EXPECT_EQ(Boss()->_possibleTargets.size(), 1u) << "it gets the activator's way points";
    tw.Step(2);
    EXPECT_TRUE(skip->ActiveSelf()) << "the skip is offered";

    // The first tick comes one second after the spawn. Thirty seconds therefore give 30 ticks,
    // from 29 down to 0, and entry i must be 29 - i.
    tw.StepSeconds(30.0f);
    ASSERT_EQ(ticks.size(), 30u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(ticks[i], 29 - i);
    EXPECT_NEAR(tickTimes[1] - tickTimes[0], 1.0, 0.02);
    EXPECT_FALSE(skip->ActiveSelf()) << "hidden from 4 s on";
    EXPECT_EQ(eng::Prefs::GetString("activeBoss"), "boss0") << "saved when the doors open";
    EXPECT_EQ(released, 0);

    tw.StepSeconds(1.1f);
    ASSERT_EQ(released, 1);
    // Entry 29 is the tick that showed 0, so the release is timed from there and not from the
    // spawn.
    EXPECT_NEAR(releaseTime - tickTimes[29], 1.0, 0.02) << "the release comes 1 s after the last tick";
    ASSERT_EQ(ticks.size(), 31u);
    EXPECT_EQ(ticks.back(), 0) << "the release reports 0 once more";
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(activator->IsBossReleased);
    EXPECT_TRUE(Boss()->Enabled()) << "the boss acts";
}

TEST_F(Countdown, ABossLeftOutLastTimeComesBackAfterFiveSeconds) {
    eng::Prefs::SetString("activeBoss", "boss0");
    Start();
    tw.StepSeconds(8);
    // The spawn comes at 1 s, the ticks 4 to 0 from 2 s to 6 s, and the release at 7 s adds
    // another 0, which makes six.
    ASSERT_EQ(ticks.size(), 6u);
    EXPECT_EQ(ticks.front(), 4);
    EXPECT_EQ(ticks[4], 0);
    EXPECT_EQ(released, 1);
}

TEST_F(Countdown, ASkipAtTwentyMakesTheNextTickThree) {
    Start();
    // The spawn at 1 s and ten ticks up to 11 s bring the count from 29 to 20, and the wait stops
    // half a second later, well away from the next tick.
    tw.StepSeconds(1.05f + 10.5f);
    ASSERT_EQ(ticks.back(), 20);
    activator->SkipTimer();
    EXPECT_EQ(ticks.back(), 4) << "the countdown shows 4 at once";
    EXPECT_EQ(activator->Timer(), 4);
    tw.StepSeconds(1);
    EXPECT_EQ(ticks.back(), 3);
    EXPECT_FALSE(skip->ActiveSelf());
    // Enough for the ticks 2, 1 and 0 and the release. Without the skip about twenty seconds would
    // still be left.
    tw.StepSeconds(4);
    EXPECT_EQ(released, 1) << "released about 4 s after the skip";
}

TEST_F(Countdown, TheDebugEndReleasesWithinTwoSecondsAndDoesNothingOutsideACountdown) {
    struct Case {
        const char* name;
        float after;  // seconds after enabling
    };
    for (const Case& c : {Case{"mid-countdown", 3.5f}, Case{"in the spawn's own frame", 1.0f}}) {
        SCOPED_TRACE(c.name);
        // The second round needs a new activator. The old one is destroyed and a frame passes
        // before the counters are reset, so nothing it does on the way out is counted.
        if (activator) eng::Destroy(&activator->gameObject());
        tw.Step();
        released = 0;
        ticks.clear();
        Start();
        activator->EndTimer();  // nothing runs yet
        EXPECT_TRUE(ticks.empty());
        tw.StepSeconds(c.after);
        // The spawn at exactly 1 s can fall into the next frame through rounding, so one more is
        // run if there is no boss yet.
        if (!Boss()) tw.Step();
        activator->EndTimer();
        EXPECT_EQ(ticks.back(), 0);
        tw.StepSeconds(2.1f);
        EXPECT_EQ(released, 1);
    }
    const size_t n = ticks.size();
    activator->EndTimer();
    EXPECT_EQ(ticks.size(), n) << "after the release it has nothing to end";
}

TEST_F(Countdown, AFreezeStopsTheTicksAndHoldsTheRelease) {
    eng::Prefs::SetString("activeBoss", "boss0");
    Start();
    tw.StepSeconds(2.5f);
    // Only the tick at 2 s has come, showing 4. The freeze then falls between two ticks.
    ASSERT_EQ(ticks.size(), 1u);
    GlobalFreezer::IsFreezed = true;
    tw.StepSeconds(10);
    EXPECT_EQ(ticks.size(), 1u) << "no ticks while frozen";
    GlobalFreezer::IsFreezed = false;
    // Long enough for the remaining four ticks but not for the release a second after them, so the
    // next freeze hits exactly that last wait.
    tw.StepSeconds(4.1f);
    EXPECT_EQ(ticks.back(), 0);
    GlobalFreezer::IsFreezed = true;
    tw.StepSeconds(5);
    EXPECT_EQ(released, 0) << "the release waits for the unfreeze";
    GlobalFreezer::IsFreezed = false;
    tw.StepSeconds(1.1f);
    EXPECT_EQ(released, 1);
}

TEST_F(Countdown, ADeathSavesNoActiveBossAndTheNextBossCountsTheFullDelay) {
    eng::Prefs::SetString("activeBoss", "boss0");
    Start();
    tw.StepSeconds(8);
    ASSERT_EQ(released, 1);
    eng::GameObject* firstRoot = &Boss()->transform().Parent()->gameObject();
    // The raw pointer cannot tell whether the object still exists. This reference turns false once
    // it is destroyed.
    eng::Ref<eng::GameObject> firstRef = firstRoot;
    lastHealth->Kill();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(eng::Prefs::GetString("activeBoss"), "");
    // Brought back to life so that the second Kill really is a death, and the unchanged count
    // shows that the activator stopped listening after the first.
    lastHealth->ResetHP();
    lastHealth->Kill();  // a second death of the same boss is not followed
    EXPECT_EQ(deaths, 1);

    tw.StepSeconds(9.9f);
    EXPECT_EQ(spawns, 1);
    EXPECT_TRUE(firstRef) << "the dead boss lies there until the respawn";
    // Cleared so that the first entry is the new boss's own first tick.
    ticks.clear();
    tw.StepSeconds(0.2f);
    EXPECT_EQ(spawns, 2) << "a new boss 10 s after the death";
    EXPECT_FALSE(firstRef) << "the old one is gone";
    tw.StepSeconds(1.1f);
    ASSERT_FALSE(ticks.empty());
    // A boss still saved as active would start at 4, as in the test of the five second return.
    EXPECT_EQ(ticks.front(), 29) << "the full countdown, since the death saved no active boss";
}

TEST_F(Countdown, ABossKilledBehindTheDoorsIsReplacedWithOneCountdownRunning) {
    Start();
    tw.StepSeconds(5);
    // The countdown is still running here, and it has to stop or its ticks would mix with those of
    // the next boss.
    lastHealth->Kill();
    tw.StepSeconds(10.1f);
    ASSERT_EQ(spawns, 2);
    BossBehaviour* second = Boss();
    ticks.clear();
    tw.StepSeconds(31.2f);
    ASSERT_EQ(ticks.size(), 31u) << "one countdown, not the old one beside the new";
    // The last pair is left out, because the release repeats the 0. The steps are checked from 29
    // down to the first 0.
    for (size_t i = 1; i + 1 < ticks.size(); ++i) EXPECT_EQ(ticks[i], ticks[i - 1] - 1) << i;
    EXPECT_EQ(released, 1);
    EXPECT_EQ(Boss(), second);
    EXPECT_TRUE(second->Enabled());
}

TEST_F(Countdown, DisablingHidesTheTimerAndRemovesTheBoss) {
    Start();
    tw.StepSeconds(1.5f);
    // Held as a reference that notices the destruction, since the activator is switched off below.
    eng::Ref<BossBehaviour> boss = Boss();
    ASSERT_TRUE(boss);
    activator->SetEnabled(false);
    tw.Step();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(boss);
    // Longer than a full countdown with its release, so one that had survived would show.
    tw.StepSeconds(40);
    EXPECT_EQ(released, 0) << "its countdown stopped with it";
}

}  // namespace
