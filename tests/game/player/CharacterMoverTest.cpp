/*
 * Steps a player's mover through simulated physics and checks the resulting speed, height,
 * grounding and jet energy, with input given as key presses where it matters. Tests that need a
 * floor make one with Ground or a box; the others leave the body in the air on purpose. No body
 * animation runs here, so the tests set AnimationGrounded themselves before expecting a jump, and
 * FakeRootMotion supplies the motion that animation would feed in. AirTest repeats one measurement
 * of vertical acceleration for several mixes of hovering, button and energy.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "tests/game/player/PlayerTestSupport.h"

using eng::Vector3;
using eng::input::Key;

namespace {

class MoverTest : public player_test::PlayerFixture {
protected:
    // Counts take-offs: the upward speed passing half the jump power.
    int CountJumps(float seconds, float dt = 1.0f / 60.0f) {
        int jumps = 0;
        bool rising = false;
        // Measured in game time, so the loop depends on time advancing and would not end with a
        // time scale of zero.
        const double end = eng::Time::GameTime() + seconds;
        while (eng::Time::GameTime() < end) {
            tw.Step(1, dt);
            const float vy = rb->Velocity().y;
            // A jump is counted on passing half the jump power and not again until the body has
            // started to fall. With a jump power of 10, upward speeds of 0, 6, 4, 6 count as one
            // jump, not two.
            if (!rising && vy > mover->jumpPower * 0.5f) {
                ++jumps;
                rising = true;
            }
            if (rising && vy < 0) rising = false;
        }
        return jumps;
    }
};

// Feeds a steady forward root motion into the mover, as the body animation does.
class FakeRootMotion : public eng::Component {
    ENG_COMPONENT(FakeRootMotion, eng::Component)
public:
    CharacterThirdPerson* mover = nullptr;
    Vector3 speed{0, 0, 1.5f};

protected:
    // Move takes the distance for one physics step, so the speed is scaled by the step's time; the
    // identity rotation adds no turn. The mover must be assigned before the first physics step, as
    // it is used unchecked.
    void OnPhysicsStep() override { mover->Move(speed * eng::Time::DeltaTime(), eng::QuatIdentity()); }
};

TEST_F(MoverTest, HoversAtRestHeightAndKeepsZeroFriction) {
    Ground();
    BuildPlayer({0, 0.5f, 0});
    tw.StepSeconds(3);
    // The spring settles where its push equals gravity, a little under the hover height because
    // gravity's y is negative. With gravity -9.81 and a spring of 100 that would be 0.098 lower.
    const float rest = mover->_hoverHeight + eng::Physics::Gravity().y / mover->_hoverSpring;
    EXPECT_NEAR(rb->Position().y, rest, 0.01f);
    EXPECT_TRUE(mover->_onGround);
    EXPECT_NEAR(mover->groundDistance, mover->airborneThreshold + mover->_hoverHeight + rest, 0.01f);
    // The high-friction material needs the body pressed far below its hover height.
    EXPECT_EQ(body->GetComponent<eng::CapsuleCollider>()->Material(), mover->zeroFrictionMaterial);
    EXPECT_NEAR(rb->Velocity().y, 0, 0.05f);
}

// A probe that hits nothing is no ground: a body off an edge falls freely instead of sinking
// "grounded" on a spring pushing against empty space.
TEST_F(MoverTest, NothingUnderTheBodyIsAirborneAndFallsFreely) {
    BuildPlayer({0, 20, 0});
    tw.StepSeconds(1);
    EXPECT_FALSE(mover->_onGround);
    EXPECT_NEAR(rb->Velocity().y, eng::Physics::Gravity().y * 1.0f, 0.4f);
    // A free fall of one second at 9.81 covers about 4.9, so 4 leaves a margin.
    EXPECT_LT(rb->Position().y, 20 - 4.0f);
}

TEST_F(MoverTest, WalkingOffAnEdgeLeavesTheGround) {
    eng::GameObject* ledge = tw.Create("Ledge");
    // One unit high and centred at 9.5, the ledge has its top at y = 10 and its edges at x = -2
    // and 2. Moving the body to x = 3 at the same height therefore leaves nothing below it.
    ledge->transform().SetPosition({0, 9.5f, 0});
    ledge->transform().SetLocalScale({4, 1, 4});
    ledge->AddComponent<eng::BoxCollider>();
    BuildPlayer({0, 10.5f, 0});
    tw.StepSeconds(1);
    ASSERT_TRUE(mover->_onGround);
    // Pushed off the ledge sideways: grounded only up to hover height + half the threshold.
    rb->SetPosition({3, rb->Position().y, 0});
    tw.StepSeconds(0.5f);
    EXPECT_FALSE(mover->_onGround);
    EXPECT_LT(rb->Velocity().y, -3.0f);
}

TEST_F(MoverTest, ATapShorterThanAStepJumpsOnceAndAHeldButtonKeepsJumping) {
    Ground();
    BuildPlayer({0, 0.5f, 0});
    mover->AnimationGrounded = true;
    tw.StepSeconds(1);
    // Pressed and released inside one physics step.
    Key(Key::Space, true);
    // Two frames of 0.004 s make 0.008 s, less than a physics step of 0.02 s, so the press can be
    // over before the mover runs.
    tw.Step(1, 0.004f);
    Key(Key::Space, false);
    tw.Step(1, 0.004f);
    EXPECT_TRUE(input->state.jump);  // kept until the mover uses it
    // Six seconds leave time to land and jump again, so a press that was not cleared after use
    // would show up as a second jump.
    EXPECT_EQ(CountJumps(6), 1);
    EXPECT_FALSE(input->state.jump);

    Key(Key::Space, true);
    EXPECT_GE(CountJumps(7), 2);
    Key(Key::Space, false);
}

TEST_F(MoverTest, NoJumpWithoutAnimationGroundedAndNoHoverRightAfterAJump) {
    Ground();
    BuildPlayer({0, 0.5f, 0});
    tw.StepSeconds(1);
    Key(Key::Space, true);
    EXPECT_EQ(CountJumps(1), 0);
    mover->AnimationGrounded = true;
    // Space is still held from before, so setting the flag alone lets the jump start; 0.1 s is
    // short enough to catch the body on its way up.
    tw.StepSeconds(0.1f);
    Key(Key::Space, false);
    // Going up fast: ground is not looked for, so grounding stays off.
    EXPECT_FALSE(mover->_onGround);
    EXPECT_GT(mover->velocityY, mover->jumpPower * 0.5f);
}

struct AirCase {
    const char* name;
    bool hovering;
    bool holdJump;
    float energy;
    float accelerationY;  // expected, besides gravity
};

class AirTest : public MoverTest, public ::testing::WithParamInterface<AirCase> {};

TEST_P(AirTest, AccelerationInTheAir) {
    const AirCase& c = GetParam();
    BuildPlayer({0, 100, 0});
    mover->_isHovering = c.hovering;
    mover->EnergyCurrent = c.energy;
    Key(Key::Space, c.holdJump);
    tw.StepSeconds(0.2f);
    // The start speed is read after 0.2 s, so just the change over the next 0.5 s counts. For the
    // jet row, with gravity at -9.81, that is (-9.81 + 15) * 0.5, about 2.6.
    const float v0 = rb->Velocity().y;
    tw.StepSeconds(0.5f);
    EXPECT_NEAR(rb->Velocity().y - v0, (eng::Physics::Gravity().y + c.accelerationY) * 0.5f, 0.15f);
    Key(Key::Space, false);
}

TEST_F(MoverTest, TheJetStopsWhileRisingFasterThanHalfTheJumpPower) {
    BuildPlayer({0, 100, 0});
    mover->_isHovering = true;
    // More than the 3 s of the test can spend, so the speed is held by the limit and not by an
    // empty pool. Above the limit the jet pauses and the body slows, then it starts again, which
    // keeps the speed in a narrow band around it.
    mover->EnergyCurrent = 5;
    Key(Key::Space, true);
    tw.StepSeconds(3);
    EXPECT_LT(rb->Velocity().y, mover->jumpPower * 0.5f + 0.3f);
    EXPECT_GT(rb->Velocity().y, mover->jumpPower * 0.5f - 0.5f);
    Key(Key::Space, false);
}

// The full 15 needs hovering, the button and energy together. Hovering without one of the other
// two still gives 5, and without hovering there is nothing.
INSTANTIATE_TEST_SUITE_P(Jet, AirTest,
                         ::testing::Values(AirCase{"jet", true, true, 2.5f, 15},
                                           AirCase{"assistWithoutEnergy", true, true, 0, 5},
                                           AirCase{"assistWithoutTheButton", true, false, 2.5f, 5},
                                           AirCase{"notHovering", false, true, 2.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverTest, TheJetSpendsItsPoolThenTheBodySinksAndTheGroundRefillsIt) {
    BuildPlayer({0, 100, 0});
    mover->_isHovering = true;
    mover->EnergyCurrent = 2.5f;
    // With the jet's 15 against gravity of 9.81 the body gains about 5.2 per second, so after 2.5
    // s it is still falling at about 7.
    rb->SetVelocity({0, -20, 0});  // never rising fast enough to pause the jet
    std::vector<float> reports;
    CharacterThirdPerson::JumpEnergyUpdate += [&](float r) { reports.push_back(r); };
    Key(Key::Space, true);
    tw.StepSeconds(2.5f);
    // One physics step of jet per 0.02 s: 125 steps spend 2.5 s of energy.
    EXPECT_NEAR(mover->EnergyCurrent, 0, 0.021f);
    EXPECT_GE(reports.size(), 124u);
    const float v0 = rb->Velocity().y;
    tw.StepSeconds(1);
    // With the pool empty, the hovering assist of 5 is all that works against gravity.
    EXPECT_NEAR(rb->Velocity().y - v0, eng::Physics::Gravity().y + 5, 0.3f);
    Key(Key::Space, false);

    // On the ground the pool refills at 2 per second, reported each step until it reaches 1.
    rb->SetVelocity(eng::Vec3Zero);
    rb->SetPosition({0, 200, 0});
    eng::GameObject* pad = tw.Create("Pad");
    pad->transform().SetPosition({0, 199.5f - 0.5f, 0});
    pad->transform().SetLocalScale({10, 1, 10});
    pad->AddComponent<eng::BoxCollider>();
    // Frames of 0.02 s match the physics step, so frames and reports run one to one.
    tw.StepSeconds(1, 0.02f);
    ASSERT_TRUE(mover->_onGround);
    mover->EnergyCurrent = 0;
    reports.clear();
    tw.StepSeconds(4, 0.02f);
    ASSERT_FALSE(reports.empty());
    EXPECT_GE(reports.back(), 1.0f);
    EXPECT_LT(reports.back(), 1.0f + 2 * 0.02f / mover->_energyCapacity + 1e-4f);
    // Reports are shares of the capacity. A step refills 2 * 0.02 = 0.04, and 0.008 per report
    // means a capacity of 5, so a full refill takes 125 steps, or 2.5 of the 4 s. The last report
    // may pass 1 by up to one step.
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_NEAR(reports[i] - reports[i - 1], 0.008f, 1e-4f);
    EXPECT_LE(reports.size(), 126u);
}

TEST_F(MoverTest, ANewerInputComponentDestroysTheOlderObjectAndTakesOverPlayer) {
    BuildPlayer({0, 0.5f, 0});
    EXPECT_EQ(UserControlThirdPerson::Player.Get(), input);
    // Watches the first object without keeping a raw pointer in use after it is destroyed; it
    // turns false once the object is gone.
    eng::Ref<eng::GameObject> first(root);
    eng::GameObject* second = tw.Create("Player 2");
    auto* newer = second->AddComponent<UserControlThirdPerson>();
    EXPECT_EQ(UserControlThirdPerson::Player.Get(), newer);
    tw.Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second->Alive());
    // The destroyed one no longer follows Jump; the newer one does.
    Key(Key::Space, true);
    tw.Step();
    EXPECT_TRUE(newer->state.jump);
    Key(Key::Space, false);
}

TEST_F(MoverTest, MoveInputIsCameraRelativeFlatAndHalvedWhenWalkingByDefault) {
    BuildPlayer({0, 0.5f, 0});
    eng::GameObject* camera = tw.Create("Camera");
    // The camera's forward also points down. Taken as it is, it would give x = cos 30 = 0.87 and y
    // = -0.5, so the expected 1 and 0 show that the tilt is removed and the length restored.
    camera->transform().SetEulerAngles({30, 90, 0});  // looking down toward +X
    input->cam = &camera->transform();
    Key(Key::W, true);
    tw.Step();
    EXPECT_NEAR(input->state.move.x, 1, 1e-4f);
    EXPECT_NEAR(input->state.move.y, 0, 1e-4f);
    input->walkByDefault = true;
    tw.Step();
    EXPECT_NEAR(eng::Magnitude(input->state.move), 0.5f, 1e-4f);
    Key(Key::W, false);
    tw.Step();
    EXPECT_EQ(input->state.move, eng::Vec3Zero);
}

TEST_F(MoverTest, RootMotionMovesTheBodyOnlyWhileTheBalanceStands) {
    Ground();
    BuildPlayer({0, 0.5f, 0}, true);
    auto* feed = body->AddComponent<FakeRootMotion>();
    feed->mover = mover;
    mover->AnimationGrounded = true;
    tw.StepSeconds(1);
    const float z0 = rb->Position().z;
    tw.StepSeconds(1);
    EXPECT_NEAR(rb->Position().z - z0, 1.5f, 0.1f);

    balance->LoseBalance();
    ASSERT_FALSE(mover->IsStanding());
    Key(Key::W, true);
    Key(Key::Space, true);
    // Lets leftover motion die away before the reference position and rotation are taken. The root
    // motion feed and both keys stay active throughout, so the stillness below comes from the lost
    // balance.
    tw.StepSeconds(0.2f);
    const Vector3 p0 = rb->Position();
    const eng::Quaternion r0 = rb->Rotation();
    tw.StepSeconds(1);
    EXPECT_NEAR(rb->Position().z - p0.z, 0, 0.02f);
    EXPECT_NEAR(rb->Position().x - p0.x, 0, 0.02f);
    EXPECT_LT(rb->Velocity().y, 1.0f);  // no jump
    EXPECT_LT(eng::Angle(r0, rb->Rotation()), 0.01f);
    Key(Key::W, false);
    Key(Key::Space, false);
}

}  // namespace
