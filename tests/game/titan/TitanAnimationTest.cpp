// The shipped Titan's look as its states change: the walk blend follows the signed stick, root
// motion only from the third frame of running, the step effect only while running, and the hooks
// attached once however often the look is switched off and on.
#include <gtest/gtest.h>

#include "engine/animation/AnimState.h"
#include "game/titan/TitanAnimationController.h"
#include "tests/game/titan/TitanFixture.h"

namespace {

using titan_test::TitanFixture;

class TitanLook : public TitanFixture {
protected:
    TitanLook() {
        look = tw.world().Find("Titan/Body/Skin")->GetComponent<TitanAnimationController>();
        step = look->_stepFB.Get();
    }
    bool RootMotion() const { return look->_animator->ApplyRootMotion; }
    TitanAnimationController* look = nullptr;
    eng::FeedbackPlayer* step = nullptr;
};

TEST_F(TitanLook, TheWalkBlendFollowsTheSignedStick) {
    ASSERT_TRUE(look->_isSubscribed);
    ASSERT_EQ(titan->SkinT.Get(), &look->transform());
    Board();
    for (float y : {1.0f, -1.0f, 0.5f}) {
        SCOPED_TRACE("stick " + std::to_string(y));
        Stick(0, y);
        // Each running frame starts a new 0.2 s tween from where the last one got to.
        tw.StepSeconds(1.5f);
        ASSERT_NE(look->_walkMixerTween, nullptr);
        EXPECT_NEAR(look->_walkMixerTween->Parameter(), y, 0.05f);
    }
    Stick(0, 0);
    tw.StepSeconds(0.5f);
    EXPECT_NEAR(look->_walkMixerTween->Parameter(), 0, 0.01f) << "standing did not blend back to idle";
}

TEST_F(TitanLook, RootMotionRunsFromTheThirdFrameOfRunningUntilRunningEnds) {
    Board();  // boarded into Run, standing: Run turns into Idle on its first frame
    EXPECT_FALSE(RootMotion());
    Stick(0, 1);
    std::vector<bool> frames;
    for (int i = 0; i < 5; ++i) {
        tw.Step();
        frames.push_back(RootMotion());
    }
    EXPECT_EQ(frames, (std::vector<bool>{false, false, true, true, true}));
    Stick(0, 0);
    tw.Step();
    EXPECT_FALSE(RootMotion());
    EXPECT_EQ(look->delayRootMotion, 2);
}

TEST_F(TitanLook, TheStepEffectPlaysOnlyWhileRunning) {
    look->PlayStep();  // parked
    EXPECT_FALSE(step->IsPlaying());
    Board();
    Stick(0, 1);
    tw.Step(2);
    ASSERT_TRUE(titan->StateMachine.IsInState<TitanController::RunState>());
    look->PlayStep();
    EXPECT_TRUE(step->IsPlaying());
}

TEST_F(TitanLook, SwitchingTheLookOffAndOnLeavesOneCopyOfEachHook) {
    const size_t before = titan->SRun.OnUpdateAction.Count();
    for (int i = 0; i < 3; ++i) {
        look->SetEnabled(false);
        EXPECT_FALSE(look->_isSubscribed);
        look->SetEnabled(true);
    }
    look->SetupCharacter(titan);
    EXPECT_EQ(titan->SRun.OnUpdateAction.Count(), before);
    EXPECT_EQ(titan->SIdle.OnSetupAction.Count(), 1u);
    EXPECT_EQ(titan->SDisabled.OnStopAction.Count(), 1u);
    look->SetEnabled(false);
    EXPECT_EQ(titan->SRun.OnUpdateAction.Count(), before - 1);
}

}  // namespace
