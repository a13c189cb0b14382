// The game scene's turret: manning hands the player's mover, input and view over to the turret
// and leaving gives them back; the player's death leaves it; the seat re-arms a second after.
#include <gtest/gtest.h>

#include "engine/camera/PanTiltLook.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Rigidbody.h"
#include "game/arsenal/Turret.h"
#include "game/arsenal/TurretAmmo.h"
#include "game/arsenal/TurretMode.h"
#include "game/arsenal/TurretTrigger.h"
#include "game/core/damage/Health.h"
#include "game/player/CharacterPuppet.h"
#include "game/player/PlayerTP.h"
#include "game/player/UserControlThirdPerson.h"
#include "tests/game/core/GameSceneFixture.h"

namespace {

class TurretScene : public game_scene_test::GameSceneTest {
protected:
    TurretScene() {
        turret = Get<Turret>("Turret");
        mode = Get<TurretMode>("Turret");
        ammo = Get<TurretAmmo>("Turret");
        seat = Get<TurretTrigger>("SeatTrigger");
        camera = Get<eng::VirtualCamera>("TurretCamera");
        eng::GameObject* player = Find("Player");
        input = player->GetComponent<UserControlThirdPerson>();
        tp = player->GetComponent<PlayerTP>();
        health = player->GetComponent<Health>();
        mover = player->GetComponentInChildren<CharacterPuppet>();
        body = mover->GetComponent<eng::Rigidbody>();
        hud = Find("TurretHud");
    }
    bool HandedOver() const {
        return turret->isActivated() && !input->Enabled() && !mover->Enabled() && body->IsKinematic() &&
               eng::VirtualCamera::Highest() == camera && hud->ActiveSelf();
    }
    bool HandedBack() const {
        return !turret->isActivated() && input->Enabled() && mover->Enabled() && !body->IsKinematic() &&
               eng::VirtualCamera::Highest() != camera && !hud->ActiveSelf();
    }
    void Tap(eng::input::Key k) {
        eng::input::PressKey(k, true);
        tw.Step();
        eng::input::PressKey(k, false);
        tw.Step();
    }

    Turret* turret = nullptr;
    TurretMode* mode = nullptr;
    TurretAmmo* ammo = nullptr;
    TurretTrigger* seat = nullptr;
    eng::VirtualCamera* camera = nullptr;
    UserControlThirdPerson* input = nullptr;
    PlayerTP* tp = nullptr;
    Health* health = nullptr;
    CharacterPuppet* mover = nullptr;
    eng::Rigidbody* body = nullptr;
    eng::GameObject* hud = nullptr;
};

TEST_F(TurretScene, ManningHandsControlToTheTurretAndEitherLeaveKeyHandsItBack) {
    for (eng::input::Key leave : {eng::input::Key::N, eng::input::Key::G}) {
        SCOPED_TRACE(eng::input::KeyName(leave));
        mode->TurnOn();
        tw.StepSeconds(1.5f);
        EXPECT_TRUE(HandedOver());
        EXPECT_EQ(camera->Priority, 20);
        const eng::Vector3 seatAt = Find("Seat")->transform().Position();
        EXPECT_LT(eng::Magnitude(body->Position() - seatAt), 0.05f) << "the body sits on the seat";
        EXPECT_TRUE(body->IsKinematic()) << "still held a second after the teleport";

        ammo->SetBullets(42);
        Tap(leave);
        tw.StepSeconds(1.5f);
        EXPECT_TRUE(HandedBack());
        EXPECT_EQ(eng::Prefs::GetInt("TurretBullets"), 42) << "leaving saves the count";
        const eng::Vector3 back = Find("ReturnPlace")->transform().Position();
        EXPECT_LT(eng::Magnitude(body->Position() - back), 0.5f);
        tw.StepSeconds(1.5f);  // let the seat re-arm
    }
}

TEST_F(TurretScene, LeavingWhileNotMannedDoesNothing) {
    Tap(eng::input::Key::N);
    Tap(eng::input::Key::G);
    EXPECT_FALSE(tp->Teleporting()) << "no return teleport";
    EXPECT_FALSE(eng::Prefs::HasKey("TurretBullets"));
    EXPECT_TRUE(HandedBack());
}

TEST_F(TurretScene, ThePlayersDeathLeavesTheTurretAndSavesTheCount) {
    mode->TurnOn();
    tw.StepSeconds(1.5f);
    ASSERT_TRUE(HandedOver());
    ammo->SetBullets(9);
    health->Kill();
    tw.Step();
    EXPECT_FALSE(turret->isActivated());
    EXPECT_TRUE(input->Enabled());
    EXPECT_NE(eng::VirtualCamera::Highest(), camera);
    EXPECT_EQ(eng::Prefs::GetInt("TurretBullets"), 9);
}

TEST_F(TurretScene, TheSeatTakesThePlayerAgainOnlyASecondAfterLeavingAndNotWhileManned) {
    eng::Transform* seatPlace = &Find("Seat")->transform();
    // Walking in: the trigger mans the turret and arms its one-second wait.
    tp->Telepotr(seatPlace, false);
    tw.Step(3);
    ASSERT_TRUE(turret->isActivated()) << "the body arriving in the seat trigger mans the turret";
    tw.StepSeconds(3);
    EXPECT_FLOAT_EQ(seat->_waitTime, 1) << "the countdown stands still while manned";
    mode->TurnOff();
    tw.StepSeconds(1.2f);
    ASSERT_FALSE(turret->isActivated());
    // Straight back in, 0.2 s after the wait ran out the body would be taken: before, it is not.
    seat->_waitTime = 0.5f;
    tp->Telepotr(seatPlace, false);
    tw.Step(3);
    EXPECT_FALSE(turret->isActivated()) << "the seat is still re-arming";
    tp->Telepotr(&Find("ReturnPlace")->transform(), false);
    tw.StepSeconds(1.2f);
    tp->Telepotr(seatPlace, false);
    tw.Step(3);
    EXPECT_TRUE(turret->isActivated()) << "re-armed";
}

// On a phone the turret's own on-screen buttons fire and leave (the mouse stands in for a finger).
TEST_F(TurretScene, TheTurretsTouchButtonsFireAndLeave) {
    mode->TurnOn();
    tw.StepSeconds(1.5f);
    ammo->SetBullets(50);
    eng::input::MoveMouse({1170, 300});
    eng::input::PressMouse(eng::input::MouseButton::Left, true);
    tw.StepSeconds(0.5f);
    eng::input::PressMouse(eng::input::MouseButton::Left, false);
    tw.Step();
    EXPECT_GE(50 - ammo->Bullets(), 8) << "held, the fire button fires like TurretShoot";
    eng::input::MoveMouse({1020, 300});
    eng::input::PressMouse(eng::input::MouseButton::Left, true);
    tw.Step();
    eng::input::PressMouse(eng::input::MouseButton::Left, false);
    tw.Step();
    EXPECT_FALSE(turret->isActivated());
}

// The base eases toward the camera's yaw (turned half round by its art), the seated body faces
// the camera's way, and the look stops at the turret's ±70° of traverse.
TEST_F(TurretScene, TheTurretAndTheSeatedBodyFollowTheCameraWithinItsTraverse) {
    mode->TurnOn();
    tw.StepSeconds(1.5f);
    auto* look = camera->GetComponent<eng::PanTiltLook>();
    look->HorizontalAxis.Value = 30;
    tw.StepSeconds(3);
    eng::Transform* base = &Find("Base")->transform();
    EXPECT_NEAR(eng::DeltaAngle(eng::EulerAngles(base->LocalRotation()).y, 210), 0, 1);
    EXPECT_NEAR(eng::DeltaAngle(eng::EulerAngles(mover->transform().Rotation()).y, 30), 0, 1);
    // The guns point at what the camera looks at.
    eng::Transform* gunBase = &Find("GunBase")->transform();
    const eng::Vector3 toAim = Find("AimTargetNoLock")->transform().Position() - gunBase->Position();
    EXPECT_LT(eng::Angle(gunBase->Forward(), toAim), 1.0f);
    // A long sweep of the mouse to the right stops at the traverse's end.
    look->HorizontalAxis.InputAxisValue = 0;
    for (int i = 0; i < 120; ++i) {
        eng::input::MoveMouseBy({40, 0});
        tw.Step();
    }
    EXPECT_FLOAT_EQ(look->HorizontalAxis.Value, 70);
}

}  // namespace

namespace {

// A seat taken in the very frame the scene loads (the player placed in it), before the body
// animation has started: no fault, and the turret is manned.
TEST(TurretSceneLoad, ManningBeforeTheFirstFrameIsNoFault) {
    game_scene_test::InputStaticsGuard statics;
    testing_support::TestWorld tw;
    RegisterGameComponents();
    eng::ui::RegisterUiComponents();
    eng::Engine& e = tw.engine();
    e.AddModule<eng::input::InputModule>();
    e.AddModule<eng::PhysicsModule>();
    e.AddModule<eng::AnimationModule>();
    e.AddModule<eng::IkModule>();
    e.AddModule<eng::PuppetModule>();
    e.AddModule<eng::ui::UiModule>();
    e.AddModule<eng::CameraModule>();
    tw.world().LoadSceneNow("GameScene");
    TurretMode* mode = tw.FindInScene("Turret")->GetComponent<TurretMode>();
    ASSERT_NO_THROW(mode->TurnOn());
    tw.StepSeconds(1.5f);
    EXPECT_TRUE(tw.FindInScene("Turret")->GetComponent<Turret>()->isActivated());
    mode->TurnOff();
    tw.StepSeconds(1.5f);
    EXPECT_TRUE(tw.FindInScene("Player")->GetComponent<UserControlThirdPerson>()->Enabled());
}

}  // namespace
