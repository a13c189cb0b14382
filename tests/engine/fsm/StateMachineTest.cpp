/*
 * Checks which states a state machine exits, enters and runs, and in what order, by having small
 * test states append to one shared log. An entry is the state's letter followed by + for Enter, r
 * for Run, p for PhysicsRun or - for Exit. The fixture empties the log and registers A, B and C;
 * many tests clear it again after choosing the first state, so that the expected list holds only
 * what follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fsm/StateMachine.h"

using eng::fsm::IState;
using eng::fsm::MissingStateError;
using eng::fsm::StateMachine;

namespace {

std::vector<std::string> calls;

// The letter is a template argument so that A, B and C are distinct types: the machine looks its
// states up by type.
template <char Tag>
struct Tagged : IState {
    void Enter() override { calls.push_back(std::string(1, Tag) + "+"); }
    void Run() override { calls.push_back(std::string(1, Tag) + "r"); }
    void PhysicsRun() override { calls.push_back(std::string(1, Tag) + "p"); }
    void Exit() override { calls.push_back(std::string(1, Tag) + "-"); }
};
using A = Tagged<'A'>;
using B = Tagged<'B'>;
using C = Tagged<'C'>;
struct NeverAdded : IState {};

// Enters, then hands over to B from inside its own Enter.
struct Redirect : IState {
    // Must be set before the state is entered, since Enter uses it unchecked.
    StateMachine* m = nullptr;
    void Enter() override {
        calls.push_back("R+");
        m->SetState<B>();
    }
    void Exit() override { calls.push_back("R-"); }
};

struct FsmTest : ::testing::Test {
    StateMachine m;
    FsmTest() {
        // Each test gets a new fixture, but the log is global and would still hold the previous
        // test's entries.
        calls.clear();
        m.AddState(std::make_shared<A>());
        m.AddState(std::make_shared<B>());
        m.AddState(std::make_shared<C>());
    }
};

TEST_F(FsmTest, DirectChangeAlwaysExitsAndEntersEvenTheSameState) {
    m.SetState<A>();
    m.SetState<A>();
    m.SetState<B>();
    EXPECT_EQ(calls, (std::vector<std::string>{"A+", "A-", "A+", "A-", "B+"}));
    EXPECT_TRUE(m.IsInState<B>());
}

struct PickCase {
    const char* name;
    bool anyToC, anyToA, fromAToB, fromBToC;
    std::vector<std::string> expected;  // starting in A, one Run
};

TEST_F(FsmTest, RunTakesTheFirstHoldingTransitionAnyFirstThenFromCurrent) {
    const PickCase cases[] = {
        {"none holds: run current", false, false, false, false, {"Ar"}},
        {"from-current only", false, false, true, false, {"A-", "B+", "Br"}},
        {"any beats from-current", true, false, true, false, {"A-", "C+", "Cr"}},
        // The first holding one is taken even when it names the current state: no later one runs.
        {"first holding is the current state", false, true, true, false, {"Ar"}},
        {"from another state is ignored", false, false, false, true, {"Ar"}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The conditions capture this iteration's case by reference, so the machine is built
        // inside the loop and ends with it.
        StateMachine fsm;
        fsm.AddState(std::make_shared<A>());
        fsm.AddState(std::make_shared<B>());
        fsm.AddState(std::make_shared<C>());
        // Order matters: C is asked before A. When anyToC and fromAToB both hold, one Run logs A-,
        // C+, Cr, so the new state already runs in the call that entered it.
        fsm.AddAnyTransition<C>([&] { return c.anyToC; });
        fsm.AddAnyTransition<A>([&] { return c.anyToA; });
        fsm.AddTransition<A, B>([&] { return c.fromAToB; });
        fsm.AddTransition<B, C>([&] { return c.fromBToC; });
        fsm.SetState<A>();
        calls.clear();
        fsm.Run();
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(FsmTest, TransitionsAreCheckedInTheOrderAdded) {
    m.AddTransition<A, C>([] { return true; });
    m.AddTransition<A, B>([] { return true; });
    m.SetState<A>();
    calls.clear();
    m.Run();
    EXPECT_TRUE(m.IsInState<C>());
    m.Run();  // no transition from C: stays and runs
    EXPECT_EQ(calls, (std::vector<std::string>{"A-", "C+", "Cr", "Cr"}));
}

TEST_F(FsmTest, PhysicsRunRunsOnlyTheCurrentState) {
    // This condition always holds, yet PhysicsRun stays in A: only Run looks at transitions.
    m.AddAnyTransition<B>([] { return true; });
    m.PhysicsRun();  // no state yet: nothing
    m.SetState<A>();
    calls.clear();
    m.PhysicsRun();
    EXPECT_EQ(calls, (std::vector<std::string>{"Ap"}));
}

TEST_F(FsmTest, AStateNeverAddedFailsWithItsName) {
    try {
        m.SetState<NeverAdded>();
        FAIL() << "no error";
    } catch (const MissingStateError& e) {
        EXPECT_STREQ(e.what(), "You didn't add the <NeverAdded> state!");
    }
    EXPECT_EQ(m.CurrentState(), nullptr);
    EXPECT_TRUE(calls.empty());

    // Adding a transition to an unregistered state is accepted; the error comes when Run takes it.
    // The target is looked up before the current state is exited, so A stays in place.
    m.AddAnyTransition<NeverAdded>([] { return true; });
    m.SetState<A>();
    EXPECT_THROW(m.Run(), MissingStateError);
    EXPECT_TRUE(m.IsInState<A>());  // the old state was not left
}

TEST_F(FsmTest, AnEnterThatChangesStateAgainWins) {
    auto r = std::make_shared<Redirect>();
    r->m = &m;
    m.AddState(r);
    m.SetState<A>();
    calls.clear();
    // The nested SetState runs inside Redirect's Enter. R- comes before B+ because the machine
    // already counts Redirect as current by then.
    m.SetState<Redirect>();
    EXPECT_EQ(calls, (std::vector<std::string>{"A-", "R+", "R-", "B+"}));
    EXPECT_TRUE(m.IsInState<B>());
}

TEST_F(FsmTest, AddingASecondStateOfOneTypeReplacesTheFirst) {
    auto first = std::make_shared<A>();
    auto second = std::make_shared<A>();
    StateMachine fsm;
    fsm.AddState(first);
    fsm.AddState(second);
    // A missing state makes GetState throw, not return null, as the lookup of B below shows.
    EXPECT_EQ(fsm.GetState<A>(), second.get());
    EXPECT_THROW(fsm.GetState<B>(), MissingStateError);
}

}  // namespace
