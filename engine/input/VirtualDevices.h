#pragma once
// The devices on-screen controls write into: a keyboard, a mouse and a gamepad of their own, read
// by every binding of the matching layout beside the real device. Written values are held until
// written again (an on-screen stick stays where the finger left it until released).
#include "engine/input/ControlPath.h"
#include "engine/input/Devices.h"

namespace eng::input {

const KeyboardState& VirtualKeyboard();
const MouseState& VirtualMouse();
const GamepadState& VirtualGamepad();

// False when the path names nothing writable (touchscreens, pointers, absent devices).
bool WriteControl(const ControlPath& path, float value);
bool WriteControl(const ControlPath& path, const Vector2& value);

// Called by the input step before anything writes this frame: clears the pressed/released edges.
void BeginVirtualFrame();
void ResetVirtualDevices();

}  // namespace eng::input
