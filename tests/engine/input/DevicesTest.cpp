/*
 * Checks how raw device events become per-frame keyboard, mouse, touch and gamepad state. A test
 * queues events with calls such as PressKey or Touch, then calls UpdateDevices to close the frame
 * and reads the result through Keyboard, Mouse, Touchscreen or Gamepad. The device state is
 * global, so the order of these calls matters and the fixture resets it around its tests. The last
 * test covers key names and needs no device state.
 */
#include <gtest/gtest.h>

#include "engine/input/Devices.h"

using namespace eng::input;

// Resetting on both sides keeps a test from inheriting held keys and from leaving any to tests
// that don't use this fixture.
class DevicesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetDevices(); }
    void TearDown() override { ResetDevices(); }
};

TEST_F(DevicesTest, KeyEdgesLastOneFrame) {
    PressKey(Key::W, true);
    UpdateDevices();
    EXPECT_TRUE(Keyboard()[Key::W].down);
    EXPECT_TRUE(Keyboard()[Key::W].pressedThisFrame);
    UpdateDevices();
    EXPECT_TRUE(Keyboard()[Key::W].down);
    EXPECT_FALSE(Keyboard()[Key::W].pressedThisFrame);
    PressKey(Key::W, false);
    UpdateDevices();
    EXPECT_FALSE(Keyboard()[Key::W].down);
    EXPECT_TRUE(Keyboard()[Key::W].releasedThisFrame);
}

// The final state is up, so reading only down would lose the click; the two edge flags preserve
// it.
TEST_F(DevicesTest, PressAndReleaseInOneFrameKeepBothEdges) {
    PressMouse(MouseButton::Left, true);
    PressMouse(MouseButton::Left, false);
    UpdateDevices();
    const ButtonState& b = Mouse()[MouseButton::Left];
    EXPECT_FALSE(b.down);
    EXPECT_TRUE(b.pressedThisFrame);
    EXPECT_TRUE(b.releasedThisFrame);
}

// Absolute and relative moves in one frame add up: (110, 95) plus (1, 1) gives (111, 96), and the
// delta from (100, 100) is (11, -4). A frame without events brings delta and scroll back to zero.
TEST_F(DevicesTest, MouseDeltaAndScrollArePerFrame) {
    MoveMouse({100, 100});
    UpdateDevices();
    MoveMouse({110, 95});
    MoveMouseBy({1, 1});
    ScrollMouse({0, 2});
    UpdateDevices();
    EXPECT_EQ(Mouse().position, eng::Vector2(111, 96));
    EXPECT_EQ(Mouse().delta, eng::Vector2(11, -4));
    EXPECT_EQ(Mouse().scroll, eng::Vector2(0, 2));
    UpdateDevices();
    EXPECT_EQ(Mouse().delta, eng::Vector2(0, 0));
    EXPECT_EQ(Mouse().scroll, eng::Vector2(0, 0));
}

TEST_F(DevicesTest, LockedCursorMovesOnlyTheDelta) {
    SetCursorLocked(true);
    MoveMouseBy({5, 0});
    UpdateDevices();
    // Unlocked before the checks; the values below were fixed by the UpdateDevices call above.
    SetCursorLocked(false);
    EXPECT_EQ(Mouse().position, eng::Vector2(0, 0));
    EXPECT_EQ(Mouse().delta, eng::Vector2(5, 0));
}

TEST_F(DevicesTest, TouchGoesThroughItsPhasesAndFreesItsSlot) {
    Touch(7, TouchPhase::Began, {10, 10});
    UpdateDevices();
    // A reference into the slot, so the later checks see its new contents after every update
    // without fetching it again.
    const TouchState& t = Touchscreen().touches[0];
    EXPECT_EQ(t.id, 7);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_TRUE(t.pressedThisFrame);
    UpdateDevices();
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    // Delta is measured from the last position, (15, 12) - (10, 10) = (5, 2), while startPosition
    // keeps the point where the finger landed.
    Touch(7, TouchPhase::Moved, {15, 12});
    UpdateDevices();
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.delta, eng::Vector2(5, 2));
    EXPECT_EQ(t.startPosition, eng::Vector2(10, 10));
    Touch(7, TouchPhase::Ended, {15, 12});
    UpdateDevices();
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_TRUE(t.releasedThisFrame);
    // Ended stays visible for one frame; the update after it returns the slot to None.
    UpdateDevices();
    EXPECT_EQ(t.phase, TouchPhase::None);
}

TEST_F(DevicesTest, SecondFingerTakesTheNextSlotAndUnknownLiftsAreIgnored) {
    Touch(1, TouchPhase::Began, {1, 1});
    Touch(2, TouchPhase::Began, {2, 2});
    // Finger 9 never began, so its lift must not claim the third slot.
    Touch(9, TouchPhase::Ended, {0, 0});
    UpdateDevices();
    EXPECT_EQ(Touchscreen().touches[0].id, 1);
    EXPECT_EQ(Touchscreen().touches[1].id, 2);
    EXPECT_EQ(Touchscreen().touches[2].phase, TouchPhase::None);
}

TEST_F(DevicesTest, TapWithinOneFrameIsSeenAsPressAndRelease) {
    Touch(3, TouchPhase::Began, {5, 5});
    Touch(3, TouchPhase::Ended, {5, 5});
    UpdateDevices();
    const TouchState& t = Touchscreen().touches[0];
    EXPECT_TRUE(t.pressedThisFrame);
    EXPECT_TRUE(t.releasedThisFrame);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
}

TEST_F(DevicesTest, UnpluggedGamepadReleasesWhatItHeld) {
    PressGamepad(GamepadButton::South, true);
    SetGamepadAxis(GamepadAxis::LeftX, 2.0f);
    UpdateDevices();
    EXPECT_TRUE(Gamepad().connected);
    EXPECT_FLOAT_EQ(Gamepad().axes[0], 1.0f);  // clamped to the stick range
    // No release event is sent for the button: disconnecting alone has to produce the release edge
    // and zero the axis, or an action would stay held.
    ConnectGamepad(false);
    UpdateDevices();
    EXPECT_FALSE(Gamepad().connected);
    EXPECT_FALSE(Gamepad().buttons[0].down);
    EXPECT_TRUE(Gamepad().buttons[0].releasedThisFrame);
    EXPECT_FLOAT_EQ(Gamepad().axes[0], 0.0f);
}

TEST(KeyNames, RoundTripAndAliases) {
    struct Case {
        const char* name;
        Key key;
    } cases[] = {{"w", Key::W},          {"W", Key::W},          {"space", Key::Space}, {"leftShift", Key::LeftShift},
                 {"leftCtrl", Key::LeftCtrl}, {"1", Key::Digit1}, {"digit1", Key::Digit1}, {"f12", Key::F12},
                 {"upArrow", Key::UpArrow}, {"nope", Key::None},  {"", Key::None}};
    for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
    // Starts at 1 to skip the value 0 and stops before Count, so a key added to the enum without a
    // name that maps back to it fails here.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k)) << k;
}
