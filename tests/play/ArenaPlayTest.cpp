// The arena corner of the game scene, played: F7 starts the rounds; the two columns rise out of
// the floor, the death wall stretches between them and they slide across the arena with its wrong
// lines shown wide; the first to arrive ends the stage and both sink. F7 again lets the rounds stop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "game/core/render/RotateOnCharacterMove.h"
#include "game/core/world/ArenaMinigame.h"
#include "tests/play/PlaySession.h"

namespace {

TEST(ArenaPlay, F7StartsAStageThatRisesSweepsTheArenaAndSinks) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {-22, 0, -12}); });
    auto* arena = s.world().FindInScene("ArenaMinigame")->GetComponent<ArenaMinigame>();
    ASSERT_NE(arena, nullptr);
    eng::Transform& presenter = s.world().FindInScene("ColumnPresenter")->transform();
    eng::Transform& receiver = s.world().FindInScene("ColumnReceiver")->transform();
    eng::Transform* presenterMesh = presenter.FindDeep("ColumnMesh");
    eng::Transform* wall = presenter.FindDeep("DeathWallCenter");
    ASSERT_TRUE(presenterMesh && wall);
    s.Seconds(1);
    EXPECT_LT(presenterMesh->Position().y, -3) << "hidden under the floor before the game starts";

    s.Tap(eng::input::Key::F7);
    EXPECT_EQ(s.LogCount("StartGameAuto"), 1);
    const eng::Vector3 start = presenter.Position();

    s.Seconds(3.2f);
    EXPECT_NEAR(presenterMesh->Position().y, 2, 0.1f) << "risen: the 4 m column stands on the floor";
    EXPECT_NEAR(wall->LocalScale().x, 2 * eng::Distance(presenter.Position(), receiver.Position()), 1e-3);
    EXPECT_NEAR(eng::Distance(presenter.Position(), receiver.Position()), 10, 0.5f) << "the wall spans the arena";
    int wide = 0;
    for (const char* name : {"ArenaLineAC", "ArenaLineBD", "ArenaLineAB", "ArenaLineCD"})
        wide += s.world().FindInScene(name)->transform().LocalScale().x > 0.9f ? 1 : 0;
    EXPECT_EQ(wide, 2) << "the stage's two wrong lines are wide";

    ASSERT_TRUE(s.Until([&] { return presenter.GetComponent<ColumnPresenter>()->_isDone; }, 4)) << "the sweep ends";
    EXPECT_NEAR(eng::Distance(start, presenter.Position()), 10, 0.3f) << "slid across the arena";
    s.Seconds(4);
    EXPECT_LT(presenterMesh->Position().y, -3) << "sunk again";
    EXPECT_LT(receiver.FindDeep("ColumnMesh")->Position().y, -3);
    for (const char* name : {"ArenaLineAC", "ArenaLineBD", "ArenaLineAB", "ArenaLineCD"})
        EXPECT_NEAR(s.world().FindInScene(name)->transform().LocalScale().x, 0.2f, 1e-3) << name;

    s.Tap(eng::input::Key::F7);
    EXPECT_EQ(s.LogCount("StopGameAuto"), 1);
    s.Seconds(20);
    EXPECT_FALSE(arena->_isProcessing) << "the pause ran out and no new stage came";
    EXPECT_LT(presenterMesh->Position().y, -3);
    EXPECT_FALSE(s.Dead());
}

// On a phone there is no F7: stepping onto the green pad by the sign starts the rounds.
TEST(ArenaPlay, SteppingOntoTheStartPadStartsTheRounds) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {-19.5f, 0, -13}); });
    auto* arena = s.world().FindInScene("ArenaMinigame")->GetComponent<ArenaMinigame>();
    s.Seconds(1);
    EXPECT_FALSE(arena->_isProcessing);
    eng::Transform& presenter = s.world().FindInScene("ColumnPresenter")->transform();
    // Walk toward the pad (the camera looks along +z at the start: back off along -z).
    s.Hold(eng::input::Key::S);
    const bool started = s.Until([&] { return arena->_isProcessing; }, 6);
    s.Release(eng::input::Key::S);
    ASSERT_TRUE(started) << "the player never reached the pad; at " << s.Position().x << ", " << s.Position().z;
    EXPECT_EQ(s.LogCount("StartGameAuto"), 1);
    s.Seconds(4);
    EXPECT_GT(presenter.FindDeep("ColumnMesh")->Position().y, 1) << "its columns have risen";
}

// The wall burns: a player standing in the sweep's path loses health as the wall goes through.
TEST(ArenaPlay, ThePassingWallBurnsAPlayerInItsPath) {
    play::PlaySession s([](eng::Json& scene) { play::PlacePlayer(scene, {-22, 0, -20}); });
    auto* arena = s.world().FindInScene("ArenaMinigame")->GetComponent<ArenaMinigame>();
    s.Seconds(1);
    const int hp = s.Hp();
    arena->StartGame(0);  // the sweep along +z, from z -27 to -17
    s.Seconds(3);
    EXPECT_EQ(s.Hp(), hp) << "the wall has not reached the player yet";
    s.Seconds(3);
    EXPECT_LT(s.Hp(), hp - 5);
    EXPECT_GT(s.Hp(), 0) << "a quick sweep hurts, it does not kill";
}

// The sign by the arena turns its board to the camera, its beacon stands 16 m high, and the gem
// above it spins a turn every 2 s with its outline blinking on for a second every 3 s.
TEST(ArenaPlay, TheArenaSignFacesTheCameraWithItsBeaconAndBlinkingGem) {
    play::PlaySession s;
    eng::Transform& board = s.world().FindInScene("SignBoard")->transform();
    eng::GameObject* gem = s.world().FindInScene("ArenaGem");
    auto* beacon = s.world().FindInScene("ArenaBeacon")->GetComponent<eng::LineRenderer>();
    ASSERT_TRUE(gem && beacon);
    s.Seconds(1);
    EXPECT_NEAR(board.LocalScale().x, 1, 1e-3) << "popped in to its size";
    EXPECT_NEAR(beacon->GetPosition(0).y - beacon->GetPosition(1).y, 16, 1e-3);
    int outlinedFrames = 0, frames = 0;
    float turned = 0;
    eng::Quaternion last = gem->transform().LocalRotation();
    s.Seconds(6, [&] {
        ++frames;
        outlinedFrames += gem->GetComponent<eng::Outline>()->Enabled() ? 1 : 0;
        turned += eng::Angle(last, gem->transform().LocalRotation());
        last = gem->transform().LocalRotation();
        const eng::Vector3 cam = eng::Camera::main()->transform().Position();
        ASSERT_GT(eng::Dot(board.Forward(), eng::Normalized(cam - board.Position())), 0.99f);
    });
    EXPECT_NEAR(turned, 3 * 360, 40) << "three turns in 6 s";
    EXPECT_NEAR(static_cast<float>(outlinedFrames) / static_cast<float>(frames), 1.0f / 3.0f, 0.05f);
}

// A part that spins with the player's movement: while the player walks it turns by its speed
// times the move input every frame; standing, it stops.
TEST(ArenaPlay, APartOnThePlayerSpinsWithTheWalkAndStopsWithThePlayer) {
    play::PlaySession s;
    eng::GameObject* fan = s.world().Create("Fan", &s.mover->gameObject());
    auto* spin = fan->AddComponent<RotateOnCharacterMove>();
    spin->_rotationSpeed = {0, 1, 0};
    s.Seconds(1);
    s.Hold(eng::input::Key::W);
    s.Seconds(1);
    float expected = 0;
    const float before = spin->_eulerAngles.y;
    s.Seconds(0.5f, [&] { expected += eng::Magnitude(s.mover->animState.moveDirection); });
    const float walked = std::fmod(spin->_eulerAngles.y - before + 360.0f, 360.0f);  // whole turns are dropped
    EXPECT_GT(play::MeasureGroundSpeed(s, 0.5f), 1) << "the player walks";
    EXPECT_GT(walked, 10);
    EXPECT_NEAR(walked, expected, 0.02f * expected);
    s.Release(eng::input::Key::W);
    s.Seconds(2);
    const float still = spin->_eulerAngles.y;
    s.Seconds(1);
    EXPECT_NEAR(spin->_eulerAngles.y, still, 0.5f) << "standing: no spin";
}

}  // namespace
