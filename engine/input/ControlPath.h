#pragma once
// Control paths as bindings and on-screen controls name them: "<Device>/control[/part]", e.g.
// "<Gamepad>/leftStick", "<Mouse>/scroll/up", "<Touchscreen>/touch0/press", "<Touchscreen>/touch*/position".
// A path is parsed once; reading it each frame looks at the real device and its virtual twin and
// keeps the one actuated most.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace eng::input {

// Pen, XR controllers and joysticks are known layouts this platform never has: their paths parse
// (so default bindings that name them load) and read as nothing.
enum class DeviceKind : uint8_t { Keyboard, Mouse, Gamepad, Touchscreen, Pointer, Absent };
enum class ControlKind : uint8_t { Button, Axis, Vector2 };

enum class ControlId : uint8_t {
    Key, AnyKey,
    MousePosition, MouseDelta, MouseScroll, MouseButton,
    GamepadButton, GamepadStick, GamepadTrigger, GamepadDpad,
    TouchPosition, TouchPress, TouchDelta, TouchStartPosition,
    PointerPosition, PointerPress, PointerDelta,
    Nothing,
};

// A piece of a 2D control: its x or y axis, or one of its four directions (0 or more).
enum class ControlPart : uint8_t { Whole, X, Y, Up, Down, Left, Right };

inline constexpr int8_t kAnyTouch = -1;
inline constexpr int8_t kPrimaryTouch = -2;

struct ControlPath {
    DeviceKind device = DeviceKind::Absent;
    ControlId id = ControlId::Nothing;
    ControlPart part = ControlPart::Whole;
    uint16_t index = 0;  // key, button, stick (0 left, 1 right) or trigger
    int8_t touch = kPrimaryTouch;
    ControlKind Kind() const;
};

// False with a message naming what is wrong; `out` is left untouched then.
bool ParseControlPath(std::string_view text, ControlPath& out, std::string& error);

// Where a value came from: the callback context tells pointer users which pointer it was.
struct ControlSource {
    DeviceKind device = DeviceKind::Absent;  // Mouse or Touchscreen for pointers
    bool isVirtual = false;
    int8_t touchSlot = -1;
};

struct ControlSample {
    Vector2 value{0, 0};  // axes and buttons in x
    float magnitude = 0;
    bool pressedThisFrame = false;   // buttons: went down this frame (maybe up again too)
    bool releasedThisFrame = false;
    ControlSource source;
};

// This frame's value of the control, real and virtual devices together.
ControlSample ReadControl(const ControlPath& path);
// The pointer position behind a source (mouse or touch); zero for anything that is not a pointer.
Vector2 PointerPositionOf(const ControlSource& source);

}  // namespace eng::input
