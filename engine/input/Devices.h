#pragma once
// Device state the frame's input step reads: keyboard, mouse, gamepad, touchscreen and the virtual
// devices that on-screen controls write into. The window (SDL2), input scripts and tests feed
// events in; the input step turns them into this frame's state (pressed/released this frame).
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace eng::input {

enum class Key : uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// "w", "space", "leftShift", "f1", "upArrow", "1" ... as used in binding paths and input scripts.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key k);

enum class MouseButton : uint8_t { Left, Right, Middle, Count };

enum class GamepadButton : uint8_t {
    South, East, West, North, LeftShoulder, RightShoulder, LeftStickPress, RightStickPress,
    Start, Select, DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class TouchPhase : uint8_t { None, Began, Moved, Stationary, Ended, Canceled };

struct ButtonState {
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

struct Touch {
    int id = -1;
    TouchPhase phase = TouchPhase::None;
    Vector2 position{0, 0};
    Vector2 startPosition{0, 0};
    Vector2 delta{0, 0};
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};
// The function Touch() below hides the struct's name; this alias keeps it usable.
using TouchState = Touch;

inline constexpr int kMaxTouches = 10;

struct KeyboardState {
    std::array<ButtonState, static_cast<size_t>(Key::Count)> keys{};
    const ButtonState& operator[](Key k) const { return keys[static_cast<size_t>(k)]; }
};

struct MouseState {
    Vector2 position{0, 0};  // pixels, origin bottom-left
    Vector2 delta{0, 0};     // pixels moved this frame
    Vector2 scroll{0, 0};    // this frame, in scroll steps (one notch = 1)
    std::array<ButtonState, static_cast<size_t>(MouseButton::Count)> buttons{};
    const ButtonState& operator[](MouseButton b) const { return buttons[static_cast<size_t>(b)]; }
};

struct GamepadState {
    bool connected = false;
    std::array<ButtonState, static_cast<size_t>(GamepadButton::Count)> buttons{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};  // sticks -1..1 (+Y up), triggers 0..1
    Vector2 LeftStick() const { return {axes[0], axes[1]}; }
    Vector2 RightStick() const { return {axes[2], axes[3]}; }
};

struct TouchscreenState {
    std::array<Touch, kMaxTouches> touches{};
};

// Events, applied in order at the next input step.
void PressKey(Key k, bool down);
void MoveMouse(const Vector2& position);       // absolute, pixels
void MoveMouseBy(const Vector2& delta);        // relative (locked cursor)
void PressMouse(MouseButton b, bool down);
void ScrollMouse(const Vector2& steps);
void ConnectGamepad(bool connected);
void PressGamepad(GamepadButton b, bool down);
void SetGamepadAxis(GamepadAxis a, float value);
void Touch(int id, TouchPhase phase, const Vector2& position);

// Read by the game (this frame's state).
const KeyboardState& Keyboard();
const MouseState& Mouse();
const GamepadState& Gamepad();
const TouchscreenState& Touchscreen();

// Screen size in pixels (the window's, or the headless default 1280x720).
Vector2 ScreenSize();
void SetScreenSize(const Vector2& size);

// Cursor lock: the window hides and holds the cursor while locked.
void SetCursorLocked(bool locked);
bool CursorLocked();

// Runs at the frame's input step: applies queued events, computes per-frame edges.
void UpdateDevices();
void ResetDevices();

}  // namespace eng::input
