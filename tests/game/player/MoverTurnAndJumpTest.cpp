// The mover's turning (rate, standing-still scaling, the 160 degree rule) and its jump forms
// (smooth over three steps or instant, out of a landing, the double jump), one physics step at a
// time on flat ground with a main camera made before the player.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "tests/game/player/PlayerTestSupport.h"

using eng::Vector3;
using K = eng::input::Key;

namespace {

float Yaw(const eng::Quaternion& q) {
    const Vector3 f = q * eng::Vec3Forward;
    return std::atan2(f.x, f.z) * eng::math::Rad2Deg;
}

class MoverStepTest : public player_test::PlayerFixture {
protected:
    // The camera first, as the mover looks it up when it is created.
    void Build(float cameraYaw = 0) {
        Ground();
        camera = tw.Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<eng::Camera>();
        camera->transform().SetEulerAngles({20, cameraYaw, 0});
        BuildPlayer({0, 0.5f, 0});
        mover->AnimationGrounded = true;
        tw.StepSeconds(1);
    }
    void LookAlong(float cameraYaw) { camera->transform().SetEulerAngles({20, cameraYaw, 0}); }

    // Frames short enough that each runs at most one physics step, until exactly one has run.
    void OnePhysicsStep() {
        const uint64_t before = tw.engine().PhysicsSteps();
        while (tw.engine().PhysicsSteps() == before) tw.Step(1, 0.005f);
    }
    // How far the body turns, in degrees, during the next physics step.
    float TurnOfOneStep() {
        const float before = Yaw(rb->Rotation());
        OnePhysicsStep();
        return eng::DeltaAngle(before, Yaw(rb->Rotation()));
    }
    // Holds `keys` until the input has been read into the move (one frame), without a step.
    void Press(const std::vector<K>& keys) {
        for (K k : keys) Key(k, true);
        const uint64_t before = tw.engine().PhysicsSteps();
        tw.Step(1, 0.001f);
        ASSERT_EQ(tw.engine().PhysicsSteps(), before);
    }
    void ReleaseAll() {
        for (K k : {K::W, K::A, K::S, K::D, K::Space}) Key(k, false);
    }

    eng::GameObject* camera = nullptr;
};

struct TurnCase {
    const char* name;
    float cameraYaw;
    std::vector<K> keys;
    float expected;  // degrees in the first step, body facing +Z
};

class TurnTest : public MoverStepTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, TurnsTowardTheMoveByAngleTimesStepTimesTurnSpeed) {
    const TurnCase& c = GetParam();
    Build();
    ASSERT_NEAR(Yaw(rb->Rotation()), 0, 1e-3f);
    LookAlong(c.cameraYaw);
    Press(c.keys);
    EXPECT_NEAR(TurnOfOneStep(), c.expected, 0.05f);
    ReleaseAll();
}

// turnSpeed 5, step 0.02: a tenth of the angle per step.
INSTANTIATE_TEST_SUITE_P(
    Moves, TurnTest,
    ::testing::Values(
        TurnCase{"RightAhead", 90, {K::W}, 9},
        TurnCase{"LeftAhead", -45, {K::W}, -4.5f},
        // Beyond 160 degrees with the stick not pulled back: the camera's forward decides.
        TurnCase{"BehindRightStrafingTurnsToTheCamera", 80, {K::D}, 8},
        // Pulled back: the move itself, all 170 degrees.
        TurnCase{"BehindRightBackingUpTurnsTheWholeWay", -10, {K::S}, 17},
        // The rule looks at the signed angle only: behind on the left is not replaced.
        TurnCase{"BehindLeftTurnsTheWholeWay", -80, {K::A}, -17}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverStepTest, StandingStillTurnsTowardTheLookPointMoreSlowlyTheWiderTheAngle) {
    Build();
    eng::GameObject* look = tw.Create("Look");
    mover->_lookPoint = &look->transform();
    mover->SetIsAiming(true);  // strafing faces the look point
    struct Case {
        float angle;
        float mlp;
    } cases[] = {{90, 1}, {90, 2}, {30, 1}, {-150, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        mover->stationaryTurnSpeedMlp = c.mlp;
        const float yaw = Yaw(rb->Rotation());
        const float to = (yaw + c.angle) * eng::math::Deg2Rad;
        look->transform().SetPosition(rb->Position() + Vector3{std::sin(to), 0, std::cos(to)} * 10.0f);
        const float scaled = c.angle * (1.01f - std::abs(c.angle) / 180) * c.mlp;
        EXPECT_NEAR(TurnOfOneStep(), scaled * 0.02f * mover->turnSpeed, 0.05f);
    }
}

TEST_F(MoverStepTest, ASmoothJumpRampsOverThreeStepsAnInstantOneAtOnceAndBothReachTheSameTop) {
    struct Result {
        float afterSteps[3];
        float top;
    };
    auto jump = [&](bool smooth) {
        Result r{};
        mover->smoothJump = smooth;
        const float ground = rb->Position().y;
        Press({K::Space});
        for (float& v : r.afterSteps) {
            OnePhysicsStep();
            v = rb->Velocity().y;
        }
        ReleaseAll();
        float top = 0;
        for (int i = 0; i < 200; ++i) {
            tw.Step(1, 0.02f);
            top = std::max(top, rb->Position().y - ground);
        }
        r.top = top;
        return r;
    };
    Build();
    const float power = mover->jumpPower;
    const Result smooth = jump(true);
    const Result instant = jump(false);
    // Smooth: a third at once and the next share right after that step, the last after the
    // second step; then gravity.
    EXPECT_NEAR(smooth.afterSteps[0], power * 2 / 3, 0.3f);
    EXPECT_NEAR(smooth.afterSteps[1], power, 0.01f);
    EXPECT_NEAR(smooth.afterSteps[2], power - 9.81f * 0.02f, 0.05f);
    EXPECT_NEAR(instant.afterSteps[0], power, 0.3f);
    EXPECT_LT(instant.afterSteps[2], instant.afterSteps[0]);  // then only gravity
    EXPECT_GT(smooth.top, 1.5f);
    EXPECT_NEAR(smooth.top, instant.top, instant.top * 0.1f);
}

// The jump that starts as a falling body is caught (a held button) leaves as fast as one from
// standing, though the hover spring is still pushing up hard in that step.
TEST_F(MoverStepTest, AJumpOutOfALandingLeavesAtTheJumpPower) {
    Build();
    rb->SetPosition({0, 4, 0});
    Press({K::Space});
    float fastest = 0, landing = 0;
    for (int i = 0; i < 200 && rb->Position().y > -1; ++i) {
        OnePhysicsStep();
        const float vy = rb->Velocity().y;
        landing = std::min(landing, vy);
        fastest = std::max(fastest, vy);
        if (fastest > 1 && vy < fastest) break;  // past the launch
    }
    ReleaseAll();
    EXPECT_LT(landing, -5) << "the body did not fall onto the ground";
    EXPECT_NEAR(fastest, mover->jumpPower, mover->jumpPower * 0.05f);
}

TEST_F(MoverStepTest, TheDoubleJumpNeedsAReleaseAndComesOncePerFlight) {
    Build();
    mover->smoothJump = false;
    auto airborneFor = [&](float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) OnePhysicsStep();
    };
    struct Case {
        const char* name;
        bool enabled;
        float mlp;
    } cases[] = {{"off", false, 1}, {"on", true, 1}, {"on, half power", true, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mover->doubleJumpEnabled = c.enabled;
        mover->doubleJumpPowerMlp = c.mlp;
        Press({K::Space});
        airborneFor(0.3f);
        ASSERT_FALSE(mover->_onGround);
        // Still held from the ground: no second jump.
        EXPECT_LT(rb->Velocity().y, mover->jumpPower * 0.8f);
        EXPECT_FALSE(mover->doubleJumped);
        ReleaseAll();
        airborneFor(0.04f);
        const float falling = rb->Velocity().y;
        Press({K::Space});
        OnePhysicsStep();
        if (c.enabled) {
            EXPECT_TRUE(mover->doubleJumped);
            EXPECT_TRUE(mover->animState.doubleJump);
            EXPECT_NEAR(rb->Velocity().y, mover->jumpPower * c.mlp, 0.3f);
        } else {
            EXPECT_NEAR(rb->Velocity().y, falling - 0.2f, 0.1f);
        }
        // A third press in the same flight does nothing.
        ReleaseAll();
        airborneFor(0.04f);
        const float before = rb->Velocity().y;
        Press({K::Space});
        OnePhysicsStep();
        EXPECT_LT(rb->Velocity().y, before);
        ReleaseAll();
        // Land and settle before the next case.
        for (int i = 0; i < 600 && !(mover->_onGround && std::abs(rb->Velocity().y) < 0.05f); ++i) tw.Step(1, 0.02f);
        tw.StepSeconds(0.5f, 0.02f);
        ASSERT_TRUE(mover->_onGround);
        EXPECT_FALSE(mover->doubleJumped);  // reset by the landing
        mover->animState.doubleJump = false;
    }
}

}  // namespace
