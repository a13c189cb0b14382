// The shipped Titan template on flat ground, ridden through its controller with the gamepad's
// stick and buttons: the hover heights its springs settle at, the ground speed for a stick
// length, turning by the curve, the jump into the high hover and the slam that ends each fall,
// and the hand-over at boarding and leaving.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameModules.h"
#include "game/core/damage/Health.h"
#include "game/core/damage/StaticExploder.h"
#include "game/core/input/GameControls.h"
#include "game/arsenal/ExitButton.h"
#include "game/titan/TitanController.h"
#include "tests/game/titan/TitanFixture.h"

using eng::Vector3;
using State = TitanController;
using titan_test::TitanFixture;

namespace {

TEST_F(TitanFixture, ParkedItStandsKinematicOnTheGroundWithItsControllerOff) {
    EXPECT_FALSE(titan->IsRidden());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_NEAR(body->Position().y, 0, 0.01f);
    EXPECT_EQ(TitanController::LastTitan.Get(), titan);
    EXPECT_TRUE(titan->StateMachine.IsInState<State::IdleState>());
}

class TitanPlacedHigh : public TitanFixture {
protected:
    TitanPlacedHigh() : TitanFixture(5) {}
};

TEST_F(TitanPlacedHigh, WithNoGroundWithinReachAtStartItStaysWhereItWasPlaced) {
    EXPECT_NEAR(body->Position().y, 5, 0.01f);
    EXPECT_TRUE(body->IsKinematic());
}

TEST_F(TitanFixture, BoardingHandsItTheInputAndLeavingParksItAndRaisesBothNotifications) {
    int activated = 0, deactivated = 0;
    titan->OnActivate += [&] { ++activated; };
    titan->OnDeactivate += [&] { ++deactivated; };
    Board();
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(titan->IsRidden());
    EXPECT_TRUE(titan_test::ExitShown());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_NEAR(titan->transform().LocalScale().x, titan->_activeScale, 1e-3f);
    EXPECT_TRUE(tw.world().Find("Titan/TitanCamera")) << "its camera was not switched on";

    Stick(0, 1);
    tw.StepSeconds(0.5f);
    EXPECT_TRUE(titan->StateMachine.IsInState<State::RunState>());
    Stick(0, 0);
    titan->Deactivate();
    EXPECT_EQ(deactivated, 1);
    EXPECT_FALSE(titan->IsRidden());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_NEAR(body->Position().y, 0, 0.01f) << "not set back onto the ground";
    EXPECT_TRUE(titan->StateMachine.IsInState<State::IdleState>());
    const Vector3 parked = body->Position();
    tw.StepSeconds(1.0f);
    EXPECT_NEAR(titan->transform().LocalScale().x, 1, 1e-3f);
    EXPECT_LT(eng::Distance(body->Position(), parked), 1e-3f) << "a parked Titan moved";
    EXPECT_FALSE(tw.world().Find("Titan/TitanCamera"));

    // Leaving twice does not bring the player back twice.
    titan->Deactivate();
    EXPECT_EQ(deactivated, 1);
}

TEST_F(TitanFixture, ItFloatsAtEachHoverHeightLessItsWeightOnTheSpring) {
    Board();
    EXPECT_NEAR(body->Position().y, RestHeight(titan->_defaultHeight, titan->_defaultSpring), 0.03f);
    EXPECT_TRUE(titan->_isGrounded);

    // The jump lasts the hover-start animation, then it holds the high hover.
    const float jump = titan->SJump._exitDelayTotal;
    EXPECT_NEAR(jump, 0.8f, 1e-4f);
    TapJump();
    tw.StepSeconds(jump - 0.1f);
    EXPECT_TRUE(titan->StateMachine.IsInState<State::JumpState>());
    tw.StepSeconds(0.15f);
    EXPECT_TRUE(titan->StateMachine.IsInState<State::HoverState>());
    tw.StepSeconds(6);
    EXPECT_NEAR(body->Position().y, RestHeight(titan->_hoverHeight, titan->_hoverSpring), 0.1f);

    // The next press drops it; it lands running on its ground hover.
    TapJump();
    EXPECT_TRUE(titan->StateMachine.IsInState<State::FallState>());
    EXPECT_TRUE(Until([&] { return titan->StateMachine.IsInState<State::RunState>(); }, 4));
    tw.StepSeconds(3);
    EXPECT_NEAR(body->Position().y, RestHeight(titan->_defaultHeight, titan->_defaultSpring), 0.05f);
}

// With the stick at length m the ground speed settles at Speed * m / (2 - m).
TEST_F(TitanFixture, TheGroundSpeedFollowsTheStickLength) {
    Board();
    for (float m : {1.0f, 0.5f}) {
        SCOPED_TRACE("stick " + std::to_string(m));
        Stick(0, m);
        tw.StepSeconds(1.5f);
        const float read = titan->MoveMagnitude;
        EXPECT_NEAR(read, m, 0.05f);
        EXPECT_NEAR(GroundSpeed(1), titan->Speed * read / (2 - read), 0.25f);
        EXPECT_NEAR(Yaw(), 0, 0.5f) << "a straight push turned it";
    }
}

TEST_F(TitanFixture, PullingTheStickBackMovesItBackwardsStillFacingForward) {
    Board();
    Stick(0, -1);
    tw.StepSeconds(1.5f);
    EXPECT_NEAR(GroundSpeed(1), titan->Speed, 0.25f);
    EXPECT_LT(body->Velocity().z, -titan->Speed * 0.9f);
    const float yaw = Yaw();
    EXPECT_LT(std::min(yaw, 360 - yaw), 0.5f);
}

// Turning runs each physics step at the curve's factor (by the turn left) times the turn speed.
TEST_F(TitanFixture, ItTurnsTowardTheStickAtTheCurvesRate) {
    struct Case {
        float factor;
        float seconds;
    };
    for (Case c : {Case{1, 0.5f}, Case{2, 0.25f}}) {
        SCOPED_TRACE("factor " + std::to_string(c.factor));
        titan->transform().SetEulerAngles({0, 0, 0});
        titan->_turningMultiplier = eng::ui::ResponseCurve::Linear(0, c.factor, 360, c.factor);
        Board();
        Stick(1, 0);  // wish direction +x: a quarter turn to the right
        tw.StepSeconds(c.seconds);
        EXPECT_NEAR(Yaw(), titan->_turnSpeedDegPerSec * c.factor * c.seconds, 4.0f);
        tw.StepSeconds(2);
        EXPECT_NEAR(Yaw(), 90, 0.5f) << "it overshot or stopped short";
        Stick(0, 0);
        titan->Deactivate();
    }
}

TEST_F(TitanFixture, WhileMovementIsLockedTheStickReadsZeroAndItStands) {
    Board();
    Stick(0, 1);
    tw.StepSeconds(0.5f);
    titan->LockMovement();
    tw.Step(2);
    EXPECT_EQ(titan->MoveMagnitude, 0);
    EXPECT_TRUE(titan->StateMachine.IsInState<State::IdleState>());
    tw.StepSeconds(2);
    EXPECT_LT(GroundSpeed(0.5f), 0.1f);
    EXPECT_NEAR(body->Position().y, RestHeight(titan->_defaultHeight, titan->_defaultSpring), 0.05f);
    titan->UnlockMovement();
    tw.Step(2);
    EXPECT_TRUE(titan->StateMachine.IsInState<State::RunState>());
}

// Every fall ends in a slam at the Titan: damage falls off to half at the rim, bodies in range
// are pushed away, what is beyond it is left alone.
TEST_F(TitanFixture, LandingSlamsWhatIsInRange) {
    Board();
    TapJump();
    tw.StepSeconds(4);
    std::vector<Health*> crates;
    for (float x : {3.0f, 6.0f, 9.0f, 13.0f}) crates.push_back(Crate({x, 0.25f, 0}));
    Vector3 slamAt;
    int slams = 0;
    titan->SFall.OnStopAction += [&] { slamAt = titan->transform().Position(), ++slams; };
    TapJump();
    ASSERT_TRUE(Until([&] { return slams > 0; }, 5));
    EXPECT_EQ(slams, 1);
    EXPECT_TRUE(titan->StateMachine.IsInState<State::RunState>());
    EXPECT_LT(slamAt.y, titan->_defaultHeight + 1.2f) << "it slammed before reaching the ground";
    for (Health* h : crates) {
        const Vector3 at = h->transform().Position();
        const float d = eng::Distance(slamAt, at);
        SCOPED_TRACE("crate at distance " + std::to_string(d));
        const eng::Rigidbody* rb = h->GetComponent<eng::Rigidbody>();
        if (d < titan->SFall._explosionRadius) {
            EXPECT_EQ(100000 - h->HP, StaticExploder::FalloffDamage(3000, d, 10));
            EXPECT_GT(eng::Dot(rb->Velocity(), at - slamAt), 0.0f) << "not pushed away";
        } else {
            EXPECT_EQ(h->HP, 100000);
            EXPECT_LT(eng::Magnitude(rb->Velocity()), 0.1f);
        }
    }
}

TEST_F(TitanFixture, AJumpPressWhileFallingJumpsAgainAndSlamsAtOnce) {
    Board();
    TapJump();
    tw.StepSeconds(3);
    int slams = 0;
    titan->SFall.OnStopAction += [&] { ++slams; };
    TapJump();
    tw.StepSeconds(0.2f);
    ASSERT_TRUE(titan->StateMachine.IsInState<State::FallState>());
    const float high = body->Position().y;
    TapJump();
    EXPECT_EQ(slams, 1);
    EXPECT_GT(high, 4.0f);
    EXPECT_FALSE(titan->StateMachine.IsInState<State::FallState>());
}

TEST_F(TitanFixture, WithoutAJumpLengthAJumpBecomesTheHoverAtTheFirstPhysicsStep) {
    titan->SJump._exitDelayTotal = 0;
    Board();
    TapJump();
    EXPECT_TRUE(titan->StateMachine.IsInState<State::HoverState>());
}

// Both guns fire on one Hit press while ridden (one shot each), and not at all while parked.
TEST_F(TitanFixture, TheGunsFireOnHitOnlyWhileRidden) {
    eng::GameObject* wall = tw.Create("Wall");
    wall->transform().SetPosition({0, 1.5f, 12});
    wall->transform().SetLocalScale({8, 3, 1});
    wall->AddComponent<eng::BoxCollider>();
    Health* h = wall->AddComponent<Health>();
    h->HP = 100000;
    auto press = [&] {
        eng::input::PressGamepad(eng::input::GamepadButton::West, true);
        tw.Step();
        eng::input::PressGamepad(eng::input::GamepadButton::West, false);
        tw.StepSeconds(0.5f);
    };
    press();
    EXPECT_EQ(h->HP, 100000) << "a parked Titan fired";
    Board();
    press();
    EXPECT_EQ(100000 - h->HP, 2 * 25);
    titan->Deactivate();
    press();
    EXPECT_EQ(100000 - h->HP, 2 * 25) << "it fired after the player left";
}

TEST_F(TitanFixture, LeavingWhileFallingSlamsWhereItIsAndHidesTheExitButton) {
    Board();
    TapJump();
    tw.StepSeconds(3);
    int slams = 0;
    titan->SFall.OnStopAction += [&] { ++slams; };
    TapJump();
    ASSERT_TRUE(titan->StateMachine.IsInState<State::FallState>());
    EXPECT_FALSE(titan_test::ExitShown()) << "shown in the air";
    titan->Deactivate();
    EXPECT_EQ(slams, 1);
    EXPECT_FALSE(titan_test::ExitShown()) << "the slam of the ended fall showed it to the player on foot";
    EXPECT_TRUE(body->IsKinematic());
}

}  // namespace
