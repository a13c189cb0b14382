/*
 * Checks a component that rewrites the engine's frame loop when it starts, either moving the
 * particle begin step to a later phase or putting the default loop back. The fixture plants a
 * counting step, places the component and runs a frame; the tests then read the phases' step names
 * in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "game/core/ChangePlayerLoop.h"
#include "tests/support/TestWorld.h"

namespace {

// Names come back in running order; an unknown phase gives an empty list.
std::vector<std::string> StepNames(const char* phaseName) {
    std::vector<std::string> names;
    auto loop = eng::FrameLoop::Current();
    if (eng::FramePhase* p = loop.Find(phaseName))
        for (const eng::FrameStep& s : p->steps) names.push_back(s.name);
    return names;
}

struct PlayerLoop : ::testing::Test {
    testing_support::TestWorld tw;
    int particleRuns = 0;

    void SetUp() override {
        // A counter takes the place of the step's work, so a test can tell that the step still
        // runs after being moved.
        eng::FrameLoop::SetStep(eng::phase::PreLateUpdate, "ParticleSystemBeginUpdateAll", [this] { ++particleRuns; });
    }
    void Place(bool defaultLoop) {
        eng::GameObject* g = tw.Create("Loop");
        // The object is off while the component is added, so defaultLoop is set before the
        // component can act on it.
        g->SetActive(false);
        g->AddComponent<ChangePlayerLoop>()->defaultLoop = defaultLoop;
        g->SetActive(true);
        tw.Step();  // at start
    }
};

TEST_F(PlayerLoop, MovesTheParticleBeginStepToTheEndOfPostLateUpdate) {
    Place(false);
    EXPECT_EQ(StepNames(eng::phase::PreLateUpdate), (std::vector<std::string>{"Animation"}));
    EXPECT_EQ(StepNames(eng::phase::PostLateUpdate),
              (std::vector<std::string>{"ParticleSystemEndUpdateAll", "Render", "ParticleSystemBeginUpdateAll"}));
    // The moved step still does its work, once per frame.
    int before = particleRuns;
    tw.Step();
    EXPECT_EQ(particleRuns, before + 1);
}

TEST_F(PlayerLoop, AnEditedLoopWithoutTheStepIsLeftAsItIs) {
    Place(false);
    auto edited = StepNames(eng::phase::PostLateUpdate);
    // The second component finds no begin step in PreLateUpdate; the one already moved must be
    // neither doubled nor shifted.
    Place(false);
    EXPECT_EQ(StepNames(eng::phase::PostLateUpdate), edited);
    EXPECT_EQ(StepNames(eng::phase::PreLateUpdate), (std::vector<std::string>{"Animation"}));
}

TEST_F(PlayerLoop, DefaultLoopInstallsTheEnginesDefault) {
    Place(false);
    // The first call makes the edit, so the default order seen below must have been put back.
    Place(true);
    EXPECT_EQ(StepNames(eng::phase::PreLateUpdate),
              (std::vector<std::string>{"Animation", "ParticleSystemBeginUpdateAll"}));
    EXPECT_EQ(StepNames(eng::phase::PostLateUpdate),
              (std::vector<std::string>{"ParticleSystemEndUpdateAll", "Render"}));
}

}  // namespace
