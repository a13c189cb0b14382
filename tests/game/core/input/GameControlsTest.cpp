/*
 * Checks the GameControls action set: its names and bindings, the values that keys, mouse, touch
 * and gamepad give to the actions, and what happens when its JSON description is broken. Tests
 * feed in raw input, step the world so the actions get evaluated, then read the values or count
 * `performed` callbacks. Most use the shared, already enabled instance from InputProvider; two
 * build their own, which starts disabled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "tests/game/core/input/InputTestSupport.h"

using eng::Vector2;
using namespace eng::input;

namespace {

class GameControlsTest : public input_test::InputFixture {};

TEST_F(GameControlsTest, DescriptionHoldsTheFifteenActionsAndThirtyBindings) {
    GameControls gc;
    EXPECT_EQ(gc.asset->name(), "GameControls");
    const char* names[] = {"Move",  "Jump",     "Fly",        "Hit",       "Position",    "Click",        "SecondaryClick",
                           "Scroll", "Mouse",   "ViewToggle", "AimMode",   "Build",       "TurretShoot",  "TurretCancel",
                           "Ultimate"};
    auto actions = gc.GetEnumerator();
    ASSERT_EQ(actions.size(), 15u);
    size_t bindings = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        // Order matters here: the enumerator must give the actions in exactly the listed sequence.
        EXPECT_EQ(actions[i]->name(), names[i]);
        bindings += actions[i]->bindings().size();
    }
    EXPECT_EQ(bindings, 30u);  // TurretCancel: N, E and the gamepad's east button
    EXPECT_EQ(gc.m_Player->name(), "Player");
    EXPECT_EQ(gc.m_Player_Click->bindings()[0].interactions, "Tap");
    EXPECT_EQ(gc.m_Player_Mouse->bindings()[0].processors, "ScaleVector2(x=0.15,y=0.2)");
    EXPECT_FALSE(gc.m_Player->enabled());  // nothing enabled until asked
}

TEST_F(GameControlsTest, ProviderHandsOutOneEnabledInstance) {
    GameControls& a = InputProvider::GameControls();
    GameControls& b = InputProvider::GameControls();
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(a.Player().enabled());
}

TEST_F(GameControlsTest, SpaceRaisesJumpAndFly) {
    GameControls& gc = InputProvider::GameControls();
    int jump = 0, fly = 0;
    gc.Player().Jump()->performed += [&](const CallbackContext&) { ++jump; };
    gc.m_Player_Fly->performed += [&](const CallbackContext&) { ++fly; };
    PressKey(Key::Space, true);
    tw.Step();
    PressKey(Key::Space, false);
    tw.Step();
    PressGamepad(GamepadButton::South, true);
    tw.Step();
    // One for Space and one for the gamepad's south button. Releasing Space adds nothing, since
    // these actions perform on the press.
    EXPECT_EQ(jump, 2);
    EXPECT_EQ(fly, 2);
}

TEST_F(GameControlsTest, BindingsGiveTheirActionsExactValues) {
    GameControls& gc = InputProvider::GameControls();
    auto P = gc.Player();
    const float d = 0.70710678f;

    PressKey(Key::W, true);
    PressKey(Key::D, true);
    MoveMouseBy({10, 10});
    ScrollMouse({0, 1});
    tw.Step();
    // W and D together give {1, 1}, scaled to length 1, so each axis reads 1 / sqrt(2) and
    // diagonals aren't faster.
    EXPECT_NEAR(P.Move()->ReadValue<Vector2>().x, d, 1e-6f);
    EXPECT_NEAR(P.Move()->ReadValue<Vector2>().y, d, 1e-6f);
    // The binding's ScaleVector2 applies: 10 * 0.15 = 1.5 and 10 * 0.2 = 2.
    EXPECT_FLOAT_EQ(P.Mouse()->ReadValue<Vector2>().x, 1.5f);
    EXPECT_FLOAT_EQ(P.Mouse()->ReadValue<Vector2>().y, 2.0f);
    EXPECT_FLOAT_EQ(P.Scroll()->ReadValue<float>(), 1.0f);
    PressKey(Key::W, false);
    PressKey(Key::D, false);
    SetGamepadAxis(GamepadAxis::RightY, 0.5f);
    tw.Step();
    // The stick is scaled by ten, 0.5 to 5, while a mouse notch of 1 above came through unchanged.
    EXPECT_FLOAT_EQ(P.Scroll()->ReadValue<float>(), 5.0f);

    struct KeyCase {
        Key key;
        InputAction* action;
    } keys[] = {{Key::LeftCtrl, P.Hit()},          {Key::LeftShift, P.AimMode()}, {Key::F, P.Build()},
                {Key::B, P.TurretShoot()},         {Key::N, P.TurretCancel()},  {Key::Q, P.Ultimate()},
                {Key::Tab, gc.m_Player_ViewToggle}};
    // Each key is released and stepped before the next one, so no action is tested while another
    // key is down.
    for (const KeyCase& k : keys) {
        PressKey(k.key, true);
        tw.Step();
        EXPECT_TRUE(k.action->WasPerformedThisFrame()) << k.action->name();
        PressKey(k.key, false);
        tw.Step();
        EXPECT_FALSE(k.action->IsPressed()) << k.action->name();
    }
}

TEST_F(GameControlsTest, FirstFingerPointsAndClicksSecondFingerIsSecondaryClick) {
    GameControls& gc = InputProvider::GameControls();
    std::string order;
    gc.Player().Position()->performed += [&](const CallbackContext&) { order += "pos "; };
    gc.Player().Click()->performed += [&](const CallbackContext&) { order += "click "; };
    MoveMouse({0, 0});
    Touch(5, TouchPhase::Began, {300, 200});
    tw.Step();
    // Position has to come before Click, so that a click handler already reads the new point.
    // There is just one "pos", so the mouse at the origin adds none. The touch clicks as it
    // begins, without waiting for a release.
    EXPECT_EQ(order, "pos click ");
    EXPECT_EQ(gc.Player().Position()->ReadValue<Vector2>(), Vector2(300, 200));
    // Finger 5 is still down, which makes 6 the second finger; the order of arrival counts, not
    // the id.
    Touch(6, TouchPhase::Began, {500, 200});
    tw.Step();
    EXPECT_TRUE(gc.m_Player_SecondaryClick->IsPressed());
}

TEST_F(GameControlsTest, MouseClickIsATap) {
    GameControls& gc = InputProvider::GameControls();
    int clicks = 0;
    gc.Player().Click()->performed += [&](const CallbackContext&) { ++clicks; };
    PressMouse(MouseButton::Left, true);
    tw.Step();
    EXPECT_EQ(clicks, 0);  // the tap performs on the release
    PressMouse(MouseButton::Left, false);
    tw.Step();
    EXPECT_EQ(clicks, 1);
    PressMouse(MouseButton::Left, true);
    // Half a second is longer than a tap may last, so the release no longer performs the action.
    tw.StepSeconds(0.5f);
    PressMouse(MouseButton::Left, false);
    tw.Step();
    EXPECT_EQ(clicks, 1);  // a long press is no click
}

TEST_F(GameControlsTest, BrokenDescriptionLogsTheFileAndLeavesActionsUnbound) {
    namespace fs = std::filesystem;
    // The assets directory is a global setting, so it is remembered here and put back at the end
    // for the tests that follow.
    std::string saved = eng::Paths::AssetsDir();
    fs::path dir = fs::path(tw.DataDir()) / "assets";
    fs::create_directories(dir / "input");
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before GameControls reads it.
    std::ofstream(dir / "input" / "GameControls.json") << R"({"name": "GameControls", "maps": [{"name": "Player",
        "actions": [{"name": "Move", "type": "Value"}],
        "bindings": [{"path": "<Keyboard>/nokey", "action": "Move"}]}]})";
    eng::Paths::SetAssetsDir(dir.string());
    {
        GameControls gc;
        // The message counts bindings from 1, so the first one is "binding 1".
        EXPECT_TRUE(eng::Log::Contains("GameControls.json: map 'Player' binding 1 (<Keyboard>/nokey): unknown key"));
        // Ultimate doesn't occur in this file at all, yet its member must still be a usable
        // action. Enabling the set and pressing Q, its usual key, then simply has no effect.
        ASSERT_NE(gc.m_Player_Ultimate, nullptr);
        gc.Enable();
        PressKey(Key::Q, true);
        tw.Step();
        EXPECT_FALSE(gc.m_Player_Ultimate->IsPressed());
    }
    eng::Paths::SetAssetsDir(saved);
}

}  // namespace
