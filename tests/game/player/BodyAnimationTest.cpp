/*
 * Runs the player's body animation through standing, aiming, falling, dying and getting up, and
 * checks which state its state machine is in after each stretch of simulated time.
 * BodyAnimationTest assembles the player in Build, and the tests then step the world and read the
 * state, the puppet, the health and the captured log, whose lines show how often a transition ran.
 * A test that needs a floor calls Ground before Build; without it the body simply falls.
 * StepSoundTest builds on the same player and records when footsteps sound, and StepRateTest
 * repeats that for four gaits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "game/core/damage/Health.h"
#include "game/player/CustomCharacterAnimation.h"
#include "game/player/CustomFallBehaviour.h"
#include "tests/game/player/PlayerTestSupport.h"

using eng::Vector3;
using eng::input::Key;

namespace {

// Compares whole lines, so "Set GetUp" does not also count "Set GetUp with arg"; the get-up test
// relies on that. The count covers everything captured so far, not just what came after the last
// check.
int Count(const std::string& line) {
    const auto& lines = eng::Log::Captured();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class BodyAnimationTest : public player_test::PlayerFixture {
protected:
    // Added before Build creates the Animator and the mixer, so they join a world that already has
    // the module.
    BodyAnimationTest() { tw.engine().AddModule<eng::AnimationModule>(); }

    // Wires by hand the references and clip setups that the animation needs. They have to be in
    // place before the first Step, so call this first and step afterwards.
    void Build(Vector3 position) {
        BuildPlayer(position);
        health = root->AddComponent<Health>();
        puppet = tw.Create("Puppet", root)->AddComponent<eng::RagdollPuppet>();
        eng::GameObject* character = tw.Create("Character", body);
        character->AddComponent<eng::Animator>();
        character->AddComponent<eng::AnimationMixer>();
        anim = character->AddComponent<CustomCharacterAnimation>();
        anim->characterController = mover;
        anim->_puppet = puppet;
        anim->_health = health;
        anim->_onGroundMixer = eng::Assets::Load<eng::LinearBlendSetup>("clips/transitions/OnGround.json");
        anim->_onGroundStrafeMixer = eng::Assets::Load<eng::Blend2DSetup>("clips/transitions/OnGroundStrafe.json");
        anim->_jumpMixer = eng::Assets::Load<eng::Blend2DSetup>("clips/transitions/Jump.json");
        anim->_getUpProne = eng::Assets::Load<eng::ClipSetup>("clips/transitions/GetUpProne.json");
        anim->_getUpSupine = eng::Assets::Load<eng::ClipSetup>("clips/transitions/GetUpSupine.json");
    }
    template <class S>
    bool In() const {
        return anim->BodyStateMachine.IsInState<S>();
    }

    Health* health = nullptr;
    eng::RagdollPuppet* puppet = nullptr;
    CustomCharacterAnimation* anim = nullptr;
};

TEST_F(BodyAnimationTest, StartsOnTheGroundAndInstallsTheStates) {
    Ground();
    Build({0, 0.5f, 0});
    tw.Step();
    EXPECT_TRUE(In<OnGroundDirectional>());
    EXPECT_TRUE(Count("Init 0 external states") == 1);
    EXPECT_TRUE(mover->AnimationGrounded);
    EXPECT_TRUE(anim->AnimationGrounded());
}

TEST_F(BodyAnimationTest, MoveModeChangesPickDirectionalStrafeOrContinuousIdle) {
    Ground();
    Build({0, 0.5f, 0});
    tw.Step();
    struct Case {
        const char* name;
        bool aiming, walkReplaced;
        int expected;  // 0 directional, 1 strafe, 2 idle
    } cases[] = {
        {"aim on: strafe", true, false, 1},
        {"walk replaced wins over aiming", true, true, 2},
        {"aim off, still replaced", false, true, 2},
        {"both off: directional", false, false, 0},
        {"aim on again", true, false, 1},
    };
    // The rows share one player and run in order, so each one is a change from the state the row
    // before it left. That is why aiming comes twice: once from the start and once after
    // directional has been restored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each setter raises OnMoveModeChanged; the last one decides.
        mover->_isAiming = c.aiming;
        // Called after the aim flag is assigned, so both values of the row are in place when the
        // mode is picked.
        mover->SetIsWalkReplaced(c.walkReplaced);
        tw.Step();
        EXPECT_EQ(In<OnGroundDirectional>(), c.expected == 0);
        EXPECT_EQ(In<OnGroundStrafe>(), c.expected == 1);
        EXPECT_EQ(In<ContinuesIdle>(), c.expected == 2);
    }
}

TEST_F(BodyAnimationTest, WhileWalkingIsReplacedLeavingTheGroundNeverEntersAirborne) {
    Build({0, 200, 0});
    tw.Step();
    // Set after a single step, before the fall has built up speed. The same drop without it
    // freezes and kills the player in the hard fall test below.
    mover->SetIsWalkReplaced(true);
    tw.StepSeconds(3);  // free fall, far past the kill speed
    EXPECT_TRUE(In<ContinuesIdle>());
    EXPECT_EQ(Count("Set frozen"), 0);
    EXPECT_FALSE(health->IsDead);
}

// The checks come at 1.0, 1.6 and 3.1 s of one fall, around the two limits on the smoothed speed:
// -11 freezes the puppet and -17 kills. The speed stays past -11 for many frames, so the log
// counts show that each limit acts once and not on every frame.
TEST_F(BodyAnimationTest, AHardFallFreezesOnceThenKillsOnce) {
    Build({0, 200, 0});
    tw.StepSeconds(1.0f);
    EXPECT_TRUE(In<Airborne>());
    EXPECT_EQ(puppet->State(), eng::PuppetState::Alive);
    tw.StepSeconds(0.6f);  // smoothed speed past -11
    EXPECT_LT(anim->_jump, -11);
    EXPECT_EQ(puppet->State(), eng::PuppetState::Frozen);
    EXPECT_EQ(Count("Set frozen"), 1);
    EXPECT_FALSE(health->IsDead);
    tw.StepSeconds(1.5f);  // past -17
    EXPECT_EQ(Count("Set frozen"), 1);
    EXPECT_EQ(Count("Set dead"), 1);
    EXPECT_TRUE(health->IsDead);
    EXPECT_TRUE(In<Death>());
    EXPECT_EQ(Count("Char Death"), 1);
    EXPECT_EQ(puppet->State(), eng::PuppetState::Dead);
}

TEST_F(BodyAnimationTest, AMediumFallFreezesAndTheLandingResurrectsThenStandsOnALaterFrame) {
    Ground();
    // High enough for the speed to pass the freeze limit, but low enough to land before the kill
    // limit.
    Build({0, 13, 0});
    tw.Step(3);
    ASSERT_TRUE(In<Airborne>());
    bool sawFrozen = false;
    bool resurrectedWhileAirborne = false;
    float minJump = 0;
    // The cap of 400 steps ends the loop if the body never gets back to standing; the checks below
    // then fail instead of the test hanging.
    for (int i = 0; i < 400 && !In<OnGroundDirectional>(); ++i) {
        const bool wasFrozen = puppet->State() == eng::PuppetState::Frozen;
        tw.Step();
        minJump = std::min(minJump, anim->_jump);
        sawFrozen = sawFrozen || puppet->State() == eng::PuppetState::Frozen;
        // wasFrozen is read before the step and the rest after it, so this catches the one step in
        // which the puppet comes back to life while the state is still Airborne. If resurrection
        // and landing shared a step, the flag would stay false.
        if (wasFrozen && puppet->State() == eng::PuppetState::Alive && In<Airborne>()) resurrectedWhileAirborne = true;
    }
    EXPECT_TRUE(sawFrozen) << minJump;
    EXPECT_TRUE(resurrectedWhileAirborne);  // resurrected first, landed a frame later
    EXPECT_TRUE(In<OnGroundDirectional>());
    EXPECT_EQ(Count("Set dead"), 0);
    EXPECT_FALSE(health->IsDead);
}

TEST_F(BodyAnimationTest, GetUpPlaysItsClipThenStandsAndAResetGetsUpToo) {
    Ground();
    Build({0, 0.5f, 0});
    tw.Step();
    // The puppet is killed directly, without the health, so that Alive below can be put down to
    // SetGetUp. The checks follow with no step between, because the change takes effect within the
    // call.
    puppet->Kill();
    anim->SetGetUp(true);
    EXPECT_EQ(Count("Set GetUp with arg"), 1);
    EXPECT_TRUE(In<GetUp>());
    EXPECT_TRUE(anim->SGetUp->IsOnSupine);
    EXPECT_EQ(puppet->State(), eng::PuppetState::Alive);
    // The mover does not jump while this flag is off, so the player cannot jump in the middle of
    // getting up.
    EXPECT_FALSE(mover->AnimationGrounded);
    // The clip's own length plus a small margin, so the wait still fits if the clip is replaced by
    // a longer or shorter one.
    tw.StepSeconds(anim->_getUpSupine->Length() + 0.1f);
    EXPECT_EQ(Count("Fall exit"), 1);
    EXPECT_TRUE(In<OnGroundDirectional>());

    health->ResetHP();  // OnReset
    EXPECT_EQ(Count("Set GetUp"), 1);
    EXPECT_TRUE(In<GetUp>());
}

TEST_F(BodyAnimationTest, AFrameWithZeroTimeChangesNothing) {
    Build({0, 100, 0});
    tw.Step();
    ASSERT_TRUE(In<OnGroundDirectional>());
    // Cleared by hand, so the reason to go airborne is already there while time stands still. The
    // state may follow it only once a frame has a non-zero delta.
    mover->animState.onGround = false;
    eng::Time::SetTimeScale(0);
    tw.Step(3);
    EXPECT_TRUE(In<OnGroundDirectional>());
    eng::Time::SetTimeScale(1);
    tw.Step();
    EXPECT_TRUE(In<Airborne>());
}

TEST_F(BodyAnimationTest, SettingAStateNeverInstalledFails) {
    Ground();
    Build({0, 0.5f, 0});
    tw.Step();
    // Caught by hand because the message is checked as well as the type. FAIL is reached when
    // nothing is thrown.
    try {
        anim->BodyStateMachine.SetState<Fall>();
        FAIL();
    } catch (const eng::fsm::MissingStateError& e) {
        EXPECT_STREQ(e.what(), "You didn't add the <Fall> state!");
    }
}


// Footsteps come from the walk and run clips' "Step" events, and only the dominant clip sounds.
class StepSoundTest : public BodyAnimationTest {
protected:
    void Spawn() {
        Ground(400);
        Build({0, 0.5f, 0});
        // Stores the game time of each step, not just a count, so the tests can measure the gaps
        // between steps.
        anim->_stepPlayer.runtime += [this] { steps.push_back(eng::Time::GameTime()); };
        tw.StepSeconds(0.5f);
    }
    std::vector<double> steps;
};

TEST_F(StepSoundTest, StandingStillIsSilentAndFallingIsSilent) {
    Spawn();
    tw.StepSeconds(2);
    EXPECT_TRUE(In<OnGroundDirectional>());
    EXPECT_TRUE(steps.empty()) << steps.size();

    // A running body that leaves the ground stops stepping while airborne.
    Key(Key::W, true);
    tw.StepSeconds(1);
    ASSERT_FALSE(steps.empty());
    rb->SetPosition(rb->Position() + Vector3{0, 60, 0});
    // Leaving the ground takes some steps to show in the state, so the count is taken after
    // Airborne is reached; a footstep during the change does not matter.
    for (int i = 0; i < 60 && !In<Airborne>(); ++i) tw.Step();
    ASSERT_TRUE(In<Airborne>());
    const size_t before = steps.size();
    tw.StepSeconds(1.5f);
    EXPECT_TRUE(In<Airborne>());
    EXPECT_EQ(steps.size(), before);
    Key(Key::W, false);
}

struct StepCase {
    const char* name;
    bool walk, aim;
    // In seconds: 0.45 means a 0.9 s walk cycle, and 0.33 a run cycle of 0.66 s.
    float interval;  // two steps per cycle of the dominant clip
};
class StepRateTest : public StepSoundTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepRateTest, MovingStepsAtTheDominantClipsRate) {
    const StepCase& c = GetParam();
    Spawn();
    input->walkByDefault = c.walk;
    mover->_isAiming = c.aim;
    mover->OnMoveModeChanged();  // as the aim input does
    Key(Key::W, true);
    tw.StepSeconds(1.5f);  // speeding up through the blends: never two clips' steps at once
    ASSERT_EQ(In<OnGroundStrafe>(), c.aim);
    // The shortest expected gap is 0.33 s, so 0.25 leaves room for blending, while two clips
    // sounding together would give much smaller gaps.
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i] - steps[i - 1], 0.25) << "step " << i;
    // Drops the steps made while speeding up, whose gaps need not match the final gait.
    steps.clear();
    tw.StepSeconds(3);
    Key(Key::W, false);
    // Keeps the loop below from passing on an empty list. Three seconds at 0.45 s already give at
    // least six steps.
    ASSERT_GE(steps.size(), 4u);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i] - steps[i - 1], c.interval, 0.04) << "step " << i;  // one sound per step
    tw.StepSeconds(2);  // slowing to idle: the steps stop
    const size_t settled = steps.size();
    tw.StepSeconds(2);
    EXPECT_EQ(steps.size(), settled);
}

INSTANTIATE_TEST_SUITE_P(Gaits, StepRateTest,
                         ::testing::Values(StepCase{"Walk", true, false, 0.45f}, StepCase{"Run", false, false, 0.33f},
                                           StepCase{"StrafeWalk", true, true, 0.45f},
                                           StepCase{"StrafeRun", false, true, 0.33f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
