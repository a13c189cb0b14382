/*
 * Runs coroutines that await the shared waits of TimersHelper and checks when they resume under
 * game time, real time and physics steps. Waiter adds an entry to its log after each wait, so the
 * entries show which waits have ended and in what order. The last test covers how a time span is
 * stored as a day count in the prefs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "game/core/TimersExensions.h"
#include "game/core/TimersHelper.h"
#include "tests/support/TestWorld.h"

namespace {

class Waiter : public eng::Component {
    ENG_COMPONENT(Waiter, eng::Component)
public:
    std::vector<std::string> log;
    eng::Routine Game(std::string tag) {
        co_await TimersHelper::Wait1;
        log.push_back(tag);
    }
    eng::Routine Real() {
        co_await TimersHelper::WaitHalfR;
        log.push_back("real");
    }
    eng::Routine Fixed() {
        co_await TimersHelper::WaitFixed;
        log.push_back(eng::Time::InPhysicsStep() ? "in step" : "after step");
    }
};

struct SharedWaits : ::testing::Test {
    testing_support::TestWorld tw;
    Waiter* w = nullptr;
    void SetUp() override { w = tw.Create("Waiter")->AddComponent<Waiter>(); }
};

TEST_F(SharedWaits, EachRoutineWaitsTheFullLengthFromItsOwnStart) {
    w->StartRoutine(w->Game("a"));
    tw.StepSeconds(0.5f, 0.05f);
    w->StartRoutine(w->Game("b"));
    // At 1.05 s only "a" has had its full second, since "b" started at 0.5 s and is due at 1.5 s.
    tw.StepSeconds(0.55f, 0.05f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"a"}));
    tw.StepSeconds(0.5f, 0.05f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SharedWaits, GameWaitsStopWithTheTimeScaleAndRealWaitsDoNot) {
    w->StartRoutine(w->Game("game"));
    w->StartRoutine(w->Real());
    eng::Time::SetTimeScale(0);
    // These 90 steps add 1.5 s of real time and no game time.
    tw.Step(90, 1.0f / 60.0f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real"}));
    eng::Time::SetTimeScale(1);
    tw.StepSeconds(1.05f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(SharedWaits, FixedWaitResumesAfterAPhysicsStep) {
    uint64_t steps = tw.engine().PhysicsSteps();
    w->StartRoutine(w->Fixed());
    tw.Step(2, 0.02f);
    ASSERT_EQ(w->log.size(), 1u);
    EXPECT_GT(tw.engine().PhysicsSteps(), steps);
}

TEST(TimersExensions, WriteToPrefsDaysKeepsWholeDaysTowardZero) {
    using namespace std::chrono;
    testing_support::TestWorld tw;
    struct Case {
        system_clock::duration span;
        int expect;
    };
    // The fraction is cut toward zero: minus 1 day 5 hours gives -1, where rounding down would
    // give -2.
    const Case cases[] = {
        {days(2) + hours(23), 2}, {hours(23) + minutes(59), 0}, {days(0), 0},
        {-(days(1) + hours(5)), -1}, {days(400), 400}, {days(1), 1},
    };
    for (const Case& c : cases) {
        TimersExensions::WriteToPrefsDays(c.span, "dtcs");
        // The default 12345 matches no row, so a missing write fails even where 0 is expected.
        EXPECT_EQ(eng::Prefs::GetInt("dtcs", 12345), c.expect) << duration_cast<hours>(c.span).count() << " h";
    }
}

}  // namespace
