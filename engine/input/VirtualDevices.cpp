/*
 * Holds keyboard, mouse and gamepad states that are written by code through control paths. The two
 * WriteControl overloads share the work: the float one handles buttons, triggers and single vector
 * parts, the vector one whole vectors, and each forwards to the other where needed. They return
 * false when the path has no place to write to. Press and release flags build up from the writes
 * until BeginVirtualFrame clears them.
 */
#include "engine/input/VirtualDevices.h"

#include <algorithm>

namespace eng::input {

namespace {
struct Virtual {
    KeyboardState keyboard;
    MouseState mouse;
    GamepadState gamepad;
};
Virtual& V() {
    static Virtual v;
    return v;
}

// Flags are set only on a change of level, so writing "down" again is no new press. A press and
// release within one frame leave both flags set.
void SetButton(ButtonState& b, bool down) {
    if (down && !b.down) b.pressedThisFrame = true;
    if (!down && b.down) b.releasedThisFrame = true;
    b.down = down;
}

// Buttons are down from the usual press point of an analog value.
constexpr float kPressPoint = 0.5f;

// Changes one axis and keeps the other, except for Whole, which puts the value in x and zeroes y.
// Directions take a magnitude: Down with 0.7 gives y = -0.7, and a negative magnitude counts as 0.
void SetVectorPart(Vector2& target, ControlPart part, float value) {
    switch (part) {
        case ControlPart::X: target.x = value; break;
        case ControlPart::Y: target.y = value; break;
        case ControlPart::Up: target.y = std::max(value, 0.0f); break;
        case ControlPart::Down: target.y = -std::max(value, 0.0f); break;
        case ControlPart::Left: target.x = -std::max(value, 0.0f); break;
        case ControlPart::Right: target.x = std::max(value, 0.0f); break;
        case ControlPart::Whole: target = {value, 0}; break;
    }
}

// Mouse and pointer paths share the same storage. A stick yields null because it lives as two
// floats in the axes array, not as a Vector2.
Vector2* VectorOf(const ControlPath& p, Virtual& v, bool& isStick) {
    isStick = false;
    switch (p.id) {
        case ControlId::MousePosition: case ControlId::PointerPosition: return &v.mouse.position;
        case ControlId::MouseDelta: case ControlId::PointerDelta: return &v.mouse.delta;
        case ControlId::MouseScroll: return &v.mouse.scroll;
        case ControlId::GamepadStick: isStick = true; return nullptr;
        default: return nullptr;
    }
}
}  // namespace

const KeyboardState& VirtualKeyboard() { return V().keyboard; }
const MouseState& VirtualMouse() { return V().mouse; }
const GamepadState& VirtualGamepad() { return V().gamepad; }

bool WriteControl(const ControlPath& p, float value) {
    Virtual& v = V();
    bool down = value >= kPressPoint;
    if (p.device == DeviceKind::Keyboard && p.id == ControlId::Key) {
        SetButton(v.keyboard.keys[p.index], down);
        return true;
    }
    if (p.device == DeviceKind::Mouse || p.device == DeviceKind::Pointer) {
        if (p.id == ControlId::MouseButton || p.id == ControlId::PointerPress) {
            // A pointer press has no button index of its own here and goes to button 0.
            SetButton(v.mouse.buttons[p.id == ControlId::MouseButton ? p.index : 0], down);
            return true;
        }
        bool stick = false;
        if (Vector2* vec = VectorOf(p, v, stick)) {
            SetVectorPart(*vec, p.part, value);
            return true;
        }
        return false;
    }
    if (p.device == DeviceKind::Gamepad) {
        switch (p.id) {
            case ControlId::GamepadButton: SetButton(v.gamepad.buttons[p.index], down); return true;
            case ControlId::GamepadTrigger:
                // Triggers use axis slots 4 and 5, after the four stick slots, and are limited to
                // 0..1.
                v.gamepad.axes[p.index == 0 ? 4 : 5] = std::clamp(value, 0.0f, 1.0f);
                return true;
            case ControlId::GamepadStick: {
                // Reads the stick, replaces one part and writes both axes back: (0.3, 0.8) with
                // Left at 0.5 becomes (-0.5, 0.8). The path passed on must say Whole, or the
                // vector overload would send it straight back here without end.
                Vector2 s = p.index == 0 ? v.gamepad.LeftStick() : v.gamepad.RightStick();
                SetVectorPart(s, p.part, value);
                return WriteControl(ControlPath{p.device, p.id, ControlPart::Whole, p.index, p.touch}, s);
            }
            default: return false;
        }
    }
    return false;
}

bool WriteControl(const ControlPath& p, const Vector2& value) {
    // A path to a single part has room for one number, so y is ignored.
    if (p.part != ControlPart::Whole) return WriteControl(p, value.x);
    Virtual& v = V();
    if (p.device == DeviceKind::Mouse || p.device == DeviceKind::Pointer) {
        bool stick = false;
        if (Vector2* vec = VectorOf(p, v, stick)) {
            *vec = value;
            return true;
        }
        return false;
    }
    if (p.device == DeviceKind::Gamepad && p.id == ControlId::GamepadStick) {
        // The left stick fills slots 0 and 1, the right one 2 and 3.
        size_t x = p.index == 0 ? 0 : 2;
        // Held exactly as sent: on-screen pads send canvas units, not a -1..1 range.
        v.gamepad.axes[x] = value.x;
        v.gamepad.axes[x + 1] = value.y;
        return true;
    }
    // A single button or axis takes the vector's first component.
    if (p.Kind() != ControlKind::Vector2) return WriteControl(p, value.x);
    return false;
}

// Clears only the press and release flags. The down state stays, so a held button needs no new
// write each frame.
void BeginVirtualFrame() {
    Virtual& v = V();
    for (auto& b : v.keyboard.keys) b.pressedThisFrame = b.releasedThisFrame = false;
    for (auto& b : v.mouse.buttons) b.pressedThisFrame = b.releasedThisFrame = false;
    for (auto& b : v.gamepad.buttons) b.pressedThisFrame = b.releasedThisFrame = false;
}

void ResetVirtualDevices() { V() = Virtual{}; }

}  // namespace eng::input
