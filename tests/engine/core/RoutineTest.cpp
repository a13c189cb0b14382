/*
 * Exercises coroutine routines, delayed calls by name and awaitable tasks in a test world whose
 * frames the tests step by hand. A Runner component supplies routines that add words to a log as
 * they pass their waits, so the log shows what resumed and in which order. Routines start through
 * the component and end by finishing, by handle, or with their object; tasks are ended through
 * cancellation tokens. Global counts of live routines and pending tasks show whether anything was
 * left behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Invoke.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {
// Shared by all runs of Timed, so a routine's progress through the wait can't be stored in this
// object.
const WaitSeconds kWaitHalf{0.5f};

class Runner : public Component {
    ENG_COMPONENT(Runner, Component)
public:
    std::vector<std::string> log;
    int calls = 0;
    // Invoke finds the method by this registered string; a name that isn't registered is only
    // reported in the log.
    static void Describe(Schema<Runner>& s) { s.Op("Ping", &Runner::Ping); }
    void Ping() { ++calls; }

    Routine Timed() {
        log.push_back("begin");
        co_await kWaitHalf;
        log.push_back("after-half");
        co_await WaitNextFrame{};
        log.push_back("next-frame");
    }
    Routine RealTimed() {
        co_await WaitRealSeconds{1.0f};
        log.push_back("real");
    }
    // The flag is held by pointer and read when the condition is tested, so it must outlive the
    // routine.
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
    Routine Child() {
        co_await WaitNextFrame{};
        co_await WaitNextFrame{};
        log.push_back("child");
    }
    Routine Parent() {
        // The parent resumes only once the child has passed both of its waits and ended.
        co_await Child();
        log.push_back("parent");
    }
    Routine Physics() {
        co_await WaitPhysicsStep{};
        // Records whether the resume happened while the physics step was still in progress.
        log.push_back(Time::InPhysicsStep() ? "in-step" : "not-in-step");
    }
    Routine EndOfFrame() {
        co_await WaitEndOfFrame{};
        log.push_back("eof");
    }
};

struct Routines_ : ::testing::Test {
    testing_support::TestWorld tw;
    Runner* r = nullptr;
    GameObject* g = nullptr;
    void SetUp() override {
        g = tw.Create("r");
        r = g->AddComponent<Runner>();
        tw.Step();
    }
};
}  // namespace

TEST_F(Routines_, RunsSynchronouslyToTheFirstWaitThenWaitsGameTime) {
    r->StartRoutine(r->Timed());
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
    tw.StepSeconds(0.45f, 0.05f);
    EXPECT_EQ(r->log.size(), 1u);
    // 0.45 + 0.05 reaches the half second, so the wait ends in this step and not a frame later.
    tw.StepSeconds(0.05f, 0.05f);
    EXPECT_EQ(r->log.back(), "after-half");
    tw.Step();
    EXPECT_EQ(r->log.back(), "next-frame");
}

TEST_F(Routines_, SharedWaitDescriptionGivesEachRoutineItsFullLength) {
    r->StartRoutine(r->Timed());
    tw.StepSeconds(0.25f, 0.05f);
    auto* r2 = tw.Create("r2")->AddComponent<Runner>();
    r2->StartRoutine(r2->Timed());
    // The first routine is now at 0.5 seconds and done with its wait, while the second, started at
    // 0.25, still has 0.25 to go.
    tw.StepSeconds(0.25f, 0.05f);
    EXPECT_EQ(r->log.back(), "after-half");
    EXPECT_EQ(r2->log.back(), "begin");
    tw.StepSeconds(0.25f, 0.05f);
    EXPECT_EQ(r2->log.back(), "after-half");
}

TEST_F(Routines_, GameWaitsStallAtTimeScaleZeroButRealWaitsDoNot) {
    Time::SetTimeScale(0);
    r->StartRoutine(r->Timed());
    r->StartRoutine(r->RealTimed());
    // At time scale zero, game time stands still and holds Timed at its first wait, while real
    // time over these frames passes the one second.
    tw.Step(120);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1);
    // The extra 0.05 beyond the half second leaves room for the next-frame wait that follows it.
    tw.StepSeconds(0.55f);
    EXPECT_EQ(r->log.back(), "next-frame");
}

TEST_F(Routines_, ConditionAndNestedRoutine) {
    bool flag = false;
    r->StartRoutine(r->Until(&flag));
    r->StartRoutine(r->Parent());
    // Three frames are enough for the child's two waits. The condition routine was started first
    // but must stay silent while its flag is false.
    tw.Step(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child", "parent"}));
    flag = true;
    tw.Step();
    EXPECT_EQ(r->log.back(), "until");
}

TEST_F(Routines_, StopRules) {
    auto h = r->StartRoutine(r->Timed());
    EXPECT_TRUE(h.Running());
    r->StopRoutine(h);
    // No frame is stepped in between, so stopping has to take effect at once.
    EXPECT_FALSE(h.Running());
    // Disabling the component alone keeps it running.
    auto h2 = r->StartRoutine(r->Timed());
    r->SetEnabled(false);
    tw.StepSeconds(0.6f);
    EXPECT_EQ(r->log.back(), "next-frame");
    // This handle is finished because the routine ran to its end, not because disabling the
    // component stopped it.
    EXPECT_FALSE(h2.Running());
    r->SetEnabled(true);
    // Deactivating the object stops it.
    auto h3 = r->StartRoutine(r->Timed());
    g->SetActive(false);
    EXPECT_FALSE(h3.Running());
    g->SetActive(true);
    auto h4 = r->StartRoutine(r->Timed());
    Destroy(g);
    tw.Step();
    EXPECT_FALSE(h4.Running());
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(Routines_, PhysicsStepWaitResumesAfterTheStepAndEndOfFrameAtTheEnd) {
    r->StartRoutine(r->Physics());
    r->StartRoutine(r->EndOfFrame());
    // The log order shows that the physics wait resumes before the end-of-frame wait within the
    // same single frame.
    tw.Step(1, 0.02f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"in-step", "eof"}));
}

TEST_F(Routines_, DelayedCallsByName) {
    r->Invoke("Ping", 0.3f);
    r->Invoke("Ping", 0.6f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    // 0.35 seconds is past the first call at 0.3 but short of the second at 0.6, which the cancel
    // below then removes.
    tw.StepSeconds(0.35f);
    EXPECT_EQ(r->calls, 1);
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    // This brings the total to 0.85 seconds, past the time at which the cancelled call would have
    // run.
    tw.StepSeconds(0.5f);
    EXPECT_EQ(r->calls, 1);
    r->Invoke("Nope", 0.1f);
    EXPECT_TRUE(eng::Log::Contains("Nope"));
}

namespace {
// The push is reached only if the delay completes; a cancelled delay ends the coroutine at its
// await.
Task DelayThenMark(std::vector<std::string>* log, int ms, DelayKind kind, CancellationToken token) {
    co_await Tasks::Delay(ms, kind, TaskPhase::Update, token);
    log->push_back("delay");
}
Task Outer(std::vector<std::string>* log, CancellationToken token) {
    co_await DelayThenMark(log, 100, DelayKind::GameTime, token);
    log->push_back("outer");
}
}  // namespace

TEST_F(Routines_, TasksDelayAndCancellationEndTheAwaitingChain) {
    std::vector<std::string> log;
    CancellationTokenSource src;
    Task t = Outer(&log, src.Token());
    EXPECT_FALSE(t.IsCompleted());
    // 0.12 seconds covers the 100 ms delay, and both the inner and the outer task finish within
    // it.
    tw.StepSeconds(0.12f);
    EXPECT_EQ(log, (std::vector<std::string>{"delay", "outer"}));
    EXPECT_TRUE(t.IsCompleted());

    log.clear();
    Task t2 = Outer(&log, src.Token());
    src.Cancel();
    tw.Step(20);
    EXPECT_TRUE(log.empty());
    // The cancelled delay carries through the inner task to the outer one, so neither of them
    // writes to the log.
    EXPECT_TRUE(t2.IsCanceled());
    EXPECT_EQ(Tasks::Pending(), 0u);
}

TEST_F(Routines_, RealTimeTaskDelayIgnoresTimeScaleAndDestroyTokenCancels) {
    std::vector<std::string> log;
    Time::SetTimeScale(0);
    // The returned task is dropped, yet the delay still runs to its end.
    DelayThenMark(&log, 100, DelayKind::RealTime, {});
    tw.StepSeconds(0.0f);
    tw.Step(7);
    EXPECT_EQ(log, (std::vector<std::string>{"delay"}));
    Time::SetTimeScale(1);
    log.clear();
    // This token is tied to the component, so destroying its object cancels the delay with no
    // explicit cancel call.
    DelayThenMark(&log, 100, DelayKind::GameTime, r->DestroyToken());
    Destroy(g);
    tw.Step(20);
    EXPECT_TRUE(log.empty());
}

// A reserved routine only makes its frame: its body never runs, nothing waits, and the same
// routine started afterwards (reusing the frame) runs from its beginning.
TEST_F(Routines_, AReservedRoutineNeverRunsAndLaterStartsWhole) {
    const size_t before = Routines::Count();
    Routines::Reserve(r->Timed());
    EXPECT_TRUE(r->log.empty());
    EXPECT_EQ(Routines::Count(), before);
    tw.StepSeconds(1.0f, 0.05f);
    EXPECT_TRUE(r->log.empty());
    r->StartRoutine(r->Timed());
    tw.StepSeconds(0.5f, 0.05f);
    tw.Step();
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "after-half", "next-frame"}));
}
