// The hover-board character as a player meets it: stepping onto the yellow pad hands the game to
// it, it runs at its limit hovering a metre up, H puts it on the board and it goes twice as fast,
// and bringing it back onto the pad returns the ragdoll player beside the pad.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/input/Devices.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/Character.h"
#include "game/player/CharacterSkin.h"
#include "game/player/SkinsMetaData.h"
#include "tests/play/PlaySession.h"

namespace {

using eng::Vector3;
using Key = eng::input::Key;

float FlatSpeedOver(play::PlaySession& s, eng::Transform& t, float seconds) {
    const Vector3 a = t.Position();
    s.Seconds(seconds);
    const Vector3 b = t.Position();
    return Character::TopDownLength(b - a) / seconds;
}

TEST(HoverBoardPlay, ThePadHandsOverTheBoardDoublesTheSpeedAndThePadHandsBack) {
    Character::ResetStatics();
    SkinsMetaData::ResetStatics();
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {21, 0, -19}); });
    s.Seconds(0.5f);
    Character* c = Character::Instance.Get();
    ASSERT_TRUE(c) << "the pad did not bring the hover-board character out";
    EXPECT_FALSE(s.mover->gameObject().ActiveInHierarchy()) << "the ragdoll player was not put away";
    auto* cam = s.world().FindInScene("FollowCamera")->GetComponent<eng::VirtualCamera>();
    EXPECT_EQ(cam->Follow.Get(), &c->transform());
    CharacterSkin* skin = c->GetComponentInChildren<CharacterSkin>();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->SkinId, "Blue");
    s.Seconds(1);
    EXPECT_NEAR(c->transform().Position().y, 1.0f, 0.1f) << "not hovering at its height";

    s.Hold(Key::W);
    s.Seconds(1.5f);  // turned toward the camera's forward and up to speed
    EXPECT_TRUE(c->StateMachine.IsInState<Character::RunState>());
    const float onFoot = FlatSpeedOver(s, c->transform(), 0.5f);
    EXPECT_NEAR(onFoot, 6.0f, 0.6f);
    s.Release(Key::W);
    s.Seconds(1);

    s.Tap(Key::H);
    EXPECT_TRUE(c->StateMachine.IsInState<Character::HoverBoardState>());
    EXPECT_TRUE(s.world().FindInScene("Board")->ActiveInHierarchy());
    s.Hold(Key::S);  // back toward the area's middle
    s.Seconds(2.5f);
    const float onBoard = FlatSpeedOver(s, c->transform(), 0.5f);
    s.Release(Key::S);
    EXPECT_GT(onBoard, onFoot * 1.6f) << "the board is no faster";

    // Brought back onto the pad: the ragdoll player returns beside it.
    s.Seconds(1);
    c->Body()->SetPosition({21, 1, -19});
    c->Body()->SetVelocity({0, 0, 0});
    s.Seconds(0.5f);
    EXPECT_FALSE(c->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(s.mover->gameObject().ActiveInHierarchy());
    EXPECT_LT(eng::Distance(s.Position(), Vector3{22.8f, 0, -19}), 1.0f);
    s.Seconds(1.5f);
    EXPECT_TRUE(s.mover->gameObject().ActiveInHierarchy()) << "the player was sent straight back";
}

TEST(HoverBoardPlay, RunIntoTheBrownWallAndItClimbsWithTheStick) {
    Character::ResetStatics();
    SkinsMetaData::ResetStatics();
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {21, 0, -19}); });
    s.Seconds(0.5f);
    Character* c = Character::Instance.Get();
    ASSERT_TRUE(c);
    c->Body()->SetPosition({26, 1, -21});
    s.Seconds(1);
    s.Hold(Key::S);  // toward the wall, away from the camera
    const bool reached = s.Until([&] { return c->StateMachine.IsInState<Character::ClimbState>(); }, 4);
    s.Release(Key::S);
    ASSERT_TRUE(reached) << "never climbed";
    const float startY = c->transform().Position().y;
    s.Hold(Key::W);
    s.Seconds(0.8f);
    s.Release(Key::W);
    EXPECT_GT(c->transform().Position().y, startY + 1.0f) << "the stick did not climb";
    EXPECT_NEAR(c->transform().Position().z, -24.5f, 0.2f) << "not held against the wall";
    const eng::Vector3 onWall = c->transform().Position();
    s.Tap(Key::Space, 1);  // a wall jump: up, off the wall, turned around
    EXPECT_TRUE(c->StateMachine.IsInState<Character::JumpState>());
    s.Seconds(0.4f);
    EXPECT_GT(c->transform().Position().y, onWall.y + 0.5f);
    EXPECT_GT(c->transform().Position().z, onWall.z + 0.1f) << "not pushed off the wall";
    EXPECT_LT(std::fabs(eng::DeltaAngle(0, c->transform().EulerAnglesWorld().y)), 5.0f) << "not turned away from the wall";
}

}  // namespace
