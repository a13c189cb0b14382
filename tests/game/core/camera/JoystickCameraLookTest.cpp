#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/PanTiltLook.h"
#include "engine/core/Time.h"
#include "game/core/camera/JoystickCameraLook.h"
#include "game/core/input/JoystickCamera.h"
#include "tests/game/core/GameSceneFixture.h"

using eng::Vector2;
using namespace eng::input;

namespace {

// The game scene's follow camera, turned by a finger on the camera pad (the right half of the
// screen) and by the mouse.
class CameraPadInGameScene : public game_scene_test::GameSceneTest {
protected:
    eng::PanTiltLook* look = nullptr;
    void SetUp() override {
        look = Get<eng::PanTiltLook>("FollowCamera");
        ASSERT_NE(look, nullptr);
    }
    float Yaw() const { return look->HorizontalAxis.Value; }
    float Pitch() const { return look->VerticalAxis.Value; }
    // Yaw of what the player sees: the main camera's forward on the ground plane.
    float ViewYaw() {
        eng::Vector3 f = Find("Main Camera")->transform().Forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    // A finger drag in `frames` equal moves, then a second to let the pad's output die out.
    template <class Press, class Move>
    void Drag(Vector2 from, Vector2 to, int frames, Press press, Move move) {
        move(from);
        press(true);
        tw.Step();
        for (int i = 1; i <= frames; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            tw.Step();
        }
        press(false);
        tw.StepSeconds(1);
    }
    void MouseDrag(Vector2 from, Vector2 to, int frames) {
        Drag(from, to, frames, [](bool down) { PressMouse(MouseButton::Left, down); }, [](Vector2 p) { MoveMouse(p); });
    }
};

TEST_F(CameraPadInGameScene, AFingerDragTurnsTheCamera) {
    struct Case {
        const char* what;
        Vector2 move;
        float yawMin, yawMax;      // degrees
        float pitchMin, pitchMax;  // degrees; up looks up (pitch falls)
    } cases[] = {
        {"right", {200, 0}, 30, 90, -0.01f, 0.01f},
        {"left", {-200, 0}, -90, -30, -0.01f, 0.01f},
        {"up", {0, 100}, -0.01f, 0.01f, -20, -5},
    };
    for (const Case& c : cases) {
        float yaw = Yaw(), pitch = Pitch(), view = ViewYaw();
        MouseDrag({960, 360}, Vector2{960, 360} + c.move, 10);
        float turned = Yaw() - yaw;
        EXPECT_GE(turned, c.yawMin) << c.what;
        EXPECT_LE(turned, c.yawMax) << c.what;
        EXPECT_GE(Pitch() - pitch, c.pitchMin) << c.what;
        EXPECT_LE(Pitch() - pitch, c.pitchMax) << c.what;
        float seen = std::remainder(ViewYaw() - view, 360.0f);
        EXPECT_NEAR(seen, turned, 1.0f) << c.what;
    }
}

TEST_F(CameraPadInGameScene, ATouchTurnsTheCameraTheSameAtAnyFrameRate) {
    float turns[2];
    const float dts[2] = {1.0f / 60, 1.0f / 30};
    for (int i = 0; i < 2; ++i) {
        float yaw = Yaw();
        const float dt = dts[i];
        Touch(0, TouchPhase::Began, {900, 300});
        tw.Step(1, dt);
        // The same finger speed (600 px per second) for a third of a second.
        int frames = static_cast<int>(std::lround(1.0f / 3 / dt));
        for (int f = 1; f <= frames; ++f) {
            Touch(0, TouchPhase::Moved, {900 + 600 * dt * static_cast<float>(f), 300});
            tw.Step(1, dt);
        }
        Touch(0, TouchPhase::Ended, {1100, 300});
        tw.StepSeconds(1, dt);
        turns[i] = Yaw() - yaw;
    }
    EXPECT_GT(turns[0], 30);
    EXPECT_NEAR(turns[1], turns[0], 0.25f * turns[0]);
}

// The desktop rule: the mouse turns the camera only while the right button is held, and a drag
// on the pad is not counted twice through the mouse.
TEST_F(CameraPadInGameScene, TheMouseTurnsOnlyWithTheRightButton) {
    float yaw = Yaw();
    MoveMouse({300, 400});
    tw.Step();
    for (int i = 1; i <= 10; ++i) {
        MoveMouse({300.0f + 10.0f * static_cast<float>(i), 400});
        tw.Step();
    }
    EXPECT_FLOAT_EQ(Yaw(), yaw);

    PressMouse(MouseButton::Right, true);
    tw.Step();
    for (int i = 1; i <= 10; ++i) {
        MoveMouse({400.0f + 10.0f * static_cast<float>(i), 400});
        tw.Step();
    }
    PressMouse(MouseButton::Right, false);
    tw.Step();
    // 100 px through the Mouse action's 0.15 scale and the look's gain of 5.
    EXPECT_NEAR(Yaw() - yaw, 75, 1);
}

TEST_F(CameraPadInGameScene, ALockedOrHiddenPadTurnsNothing) {
    auto* pad = Get<JoystickCamera>("CameraPad");
    pad->Lock();
    float yaw = Yaw();
    MouseDrag({960, 360}, {1160, 360}, 10);
    EXPECT_FLOAT_EQ(Yaw(), yaw);
    pad->Unlock();

    // Hidden in the middle of a drag, the pad's last output must not keep turning the camera.
    MoveMouse({960, 360});
    PressMouse(MouseButton::Left, true);
    tw.Step();
    MoveMouse({1060, 360});
    tw.Step();
    Find("TouchControls")->SetActive(false);
    tw.Step();
    float hidden = Yaw();
    tw.StepSeconds(1);
    EXPECT_FLOAT_EQ(Yaw(), hidden);
    PressMouse(MouseButton::Left, false);
    tw.Step();
}

}  // namespace
