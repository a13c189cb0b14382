// The ambient walker: it heads for one of its points, picks another on arrival, and its walk
// blend follows its speed; one walker in five runs, the others walk, each for its whole life.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "game/bots/WalkingBehaviour.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Vector3;

// Both registrar calls run during static initialisation, before any test body; the comma
// expression ends in true only to give them a variable to initialise.
bool g_registered = (testing_support::AddRegistrar(&eng::RegisterNavigationComponents),
                     testing_support::AddRegistrar(&eng::RegisterAnimationComponents), true);

// The walker sits under an inactive parent, so this one serves as a template for the copies. Its
// agent speed of 1 is neither 1.5 nor 4, so a copy showing one of those must have had it set by
// the behaviour.
const char* kScene = R"({"objects":[
  {"name":"Ground","position":[0,-0.5,0],"scale":[30,1,30],"components":[{"type":"BoxCollider"}]},
  {"id":"a","name":"A","position":[-6,0,0]},
  {"id":"b","name":"B","position":[6,0,0]},
  {"name":"Walkers","active":false,"children":[
    {"id":"walker","name":"Walker","components":[
      {"type":"NavMeshAgent","speed":1,"acceleration":20,"stoppingDistance":0.3},
      {"type":"Animator"},
      {"type":"WalkingBehaviour","_maxSpeed":4,"_walkSpeed":1.5,"_animator":{"ref":"walker","component":"Animator"},
       "_possibleTargets":[{"ref":"a"},{"ref":"b"}]}]}]}
]})";

struct Walker : ::testing::Test {
    testing_support::TestWorld tw;
    Walker() {
        tw.engine().AddModule<eng::PhysicsModule>();
        tw.engine().AddModule<eng::NavigationModule>();
        tw.engine().AddModule<eng::AnimationModule>();
    }
    void SetUp() override {
        eng::Scene* scene = tw.LoadSceneText(kScene);
        tw.world().OnSceneLoaded.Raise(*scene);  // the navigation mesh bakes
    }
    WalkingBehaviour* Make() {
        // No parent is passed, so the copy stands outside the inactive group and can run. It
        // starts midway between the points at x -6 and 6.
        eng::GameObject* w = tw.world().Instantiate(tw.FindInScene("Walker"), Vector3{0, 0, 0}, eng::QuatIdentity());
        return w->GetComponent<WalkingBehaviour>();
    }
};

TEST_F(Walker, ItWalksBetweenItsPointsAndItsBlendFollowsItsSpeed) {
    WalkingBehaviour* w = Make();
    auto* agent = w->GetComponent<eng::NavMeshAgent>();
    const bool runner = agent->Speed() == 4.0f;
    EXPECT_TRUE(runner || agent->Speed() == 1.5f);
    int arrivals = 0;
    bool wasAtPoint = false;
    // 1800 frames are 30 seconds at 60 a second. Even at 1.5 a walker covers 45 units, while two
    // arrivals take about 18: 6 to the first point and 12 to the other.
    for (int i = 0; i < 60 * 30; ++i) {
        tw.Step();
        const float x = w->transform().Position().x;
        // One test covers both points: x = -5.7 gives |5.7 - 6| = 0.3. The 0.6 margin is wider
        // than the stopping distance of 0.3, so a walker that halts short still counts.
        const bool atPoint = std::fabs(std::fabs(x) - 6) < 0.6f;
        // Only the frame that enters the margin counts, so waiting at a point adds nothing.
        arrivals += atPoint && !wasAtPoint;
        wasAtPoint = atPoint;
    }
    EXPECT_GE(arrivals, 2) << "it did not go on to another point";
    // The blend is measured against the maximum speed of 4 for walkers too: one moving at 1.5
    // should read about 0.375.
    const float ratio = eng::Magnitude(agent->Velocity()) / 4.0f;
    EXPECT_NEAR(w->WalkBlend(), ratio, 0.15f);
    EXPECT_FLOAT_EQ(w->GetComponent<eng::Animator>()->GetFloat("Movement"), w->WalkBlend());
}

TEST_F(Walker, OneWalkerInFiveRuns) {
    int runners = 0;
    constexpr int kWalkers = 200;
    // The speed is read without a Step, so it must be chosen by the time Instantiate returns. With
    // 40 runners expected of 200, any count from 25 to 55 passes.
    for (int i = 0; i < kWalkers; ++i) runners += Make()->GetComponent<eng::NavMeshAgent>()->Speed() == 4.0f;
    EXPECT_NEAR(runners, kWalkers / 5, 15);
}

}  // namespace
