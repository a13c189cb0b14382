/*
 * Turns path text into a small ControlPath, then reads that against the current device state.
 * Parsing splits off the device, looks the control up in the tables here and stores an id, an
 * index, a part and a touch slot, so reading compares no names. Reading makes one sample per
 * matching device or touch and folds them together in Merge. The index in a table row is used
 * directly by the readers, so the two must change together. No state is kept between calls.
 */
#include "engine/input/ControlPath.h"

#include <cctype>
#include <cmath>

#include "engine/input/Devices.h"
#include "engine/input/VirtualDevices.h"

namespace eng::input {

namespace {

// Compares without regard to case. The casts are needed because tolower is undefined for negative
// values, which a plain char can hold.
bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Splits "a/b/c" into at most four segments.
int Split(std::string_view s, std::string_view (&out)[4]) {
    int n = 0;
    while (!s.empty() && n < 4) {
        size_t slash = s.find('/');
        out[n++] = s.substr(0, slash);
        if (slash == std::string_view::npos) return n;
        s.remove_prefix(slash + 1);
    }
    // A trailing slash adds no segment: "scroll/" gives 1. With "a/b/c/d/e" the loop stops at four
    // while "e" is left, which gives 5. Entries of out past the count stay empty.
    return s.empty() ? n : 5;  // 5: too many
}

// On failure part is not written, so the caller keeps its Whole.
bool ParsePart(std::string_view s, ControlPart& part) {
    static constexpr std::pair<const char*, ControlPart> kParts[] = {
        {"x", ControlPart::X}, {"y", ControlPart::Y}, {"up", ControlPart::Up},
        {"down", ControlPart::Down}, {"left", ControlPart::Left}, {"right", ControlPart::Right},
    };
    for (auto& [name, p] : kParts)
        if (Same(s, name)) {
            part = p;
            return true;
        }
    return false;
}

// A table row. The index is the button number for buttons, 0 for left and 1 for right on sticks
// and triggers, and 0 for controls that exist once.
struct Named {
    const char* name;
    ControlId id;
    uint16_t index;
};

// "press" and "leftButton" are two names for button 0.
constexpr Named kMouse[] = {
    {"position", ControlId::MousePosition, 0}, {"delta", ControlId::MouseDelta, 0},
    {"scroll", ControlId::MouseScroll, 0},     {"leftButton", ControlId::MouseButton, 0},
    {"press", ControlId::MouseButton, 0},      {"rightButton", ControlId::MouseButton, 1},
    {"middleButton", ControlId::MouseButton, 2},
};
// The dpad is listed as one 2D control, so a single direction is written as a part, "dpad/up", and
// not as a button name.
constexpr Named kGamepad[] = {
    {"leftStick", ControlId::GamepadStick, 0},
    {"rightStick", ControlId::GamepadStick, 1},
    {"dpad", ControlId::GamepadDpad, 0},
    {"leftTrigger", ControlId::GamepadTrigger, 0},
    {"rightTrigger", ControlId::GamepadTrigger, 1},
    {"buttonSouth", ControlId::GamepadButton, static_cast<uint16_t>(GamepadButton::South)},
    {"buttonEast", ControlId::GamepadButton, static_cast<uint16_t>(GamepadButton::East)},
    {"buttonWest", ControlId::GamepadButton, static_cast<uint16_t>(GamepadButton::West)},
    {"buttonNorth", ControlId::GamepadButton, static_cast<uint16_t>(GamepadButton::North)},
    {"leftShoulder", ControlId::GamepadButton, static_cast<uint16_t>(GamepadButton::LeftShoulder)},
    {"rightShoulder", ControlId::GamepadButton, static_cast<uint16_t>(GamepadButton::RightShoulder)},
    {"leftStickPress", ControlId::GamepadButton, static_cast<uint16_t>(GamepadButton::LeftStickPress)},
    {"rightStickPress", ControlId::GamepadButton, static_cast<uint16_t>(GamepadButton::RightStickPress)},
    {"start", ControlId::GamepadButton, static_cast<uint16_t>(GamepadButton::Start)},
    {"select", ControlId::GamepadButton, static_cast<uint16_t>(GamepadButton::Select)},
};
constexpr Named kTouch[] = {
    {"position", ControlId::TouchPosition, 0}, {"press", ControlId::TouchPress, 0},
    {"delta", ControlId::TouchDelta, 0},       {"startPosition", ControlId::TouchStartPosition, 0},
};
// Pointer controls have their own ids because one path reads both the mouse and the touchscreen;
// ReadMouse and ReadTouch each map them to their own state.
constexpr Named kPointer[] = {
    {"position", ControlId::PointerPosition, 0},
    {"press", ControlId::PointerPress, 0},
    {"delta", ControlId::PointerDelta, 0},
};

// Null for an unknown name, which NameAndPart turns into the error message.
template <size_t N>
const Named* Lookup(const Named (&table)[N], std::string_view name) {
    for (const Named& n : table)
        if (Same(name, n.name)) return &n;
    return nullptr;
}

// Decides both whether a path may name a part and what Kind reports. A new 2D control must be
// added here, or its parts are refused and it counts as a button.
bool IsVectorId(ControlId id) {
    switch (id) {
        case ControlId::MousePosition: case ControlId::MouseDelta: case ControlId::MouseScroll:
        case ControlId::GamepadStick: case ControlId::GamepadDpad: case ControlId::TouchPosition:
        case ControlId::TouchDelta: case ControlId::TouchStartPosition: case ControlId::PointerPosition:
        case ControlId::PointerDelta:
            return true;
        default: return false;
    }
}

// Control name plus an optional part ("scroll/up"); only 2D controls have parts.
bool NameAndPart(const Named* n, std::string_view (&seg)[4], int first, int count, ControlPath& p,
                 std::string& error) {
    if (!n) {
        error = "unknown control '" + std::string(seg[first]) + "'";
        return false;
    }
    p.id = n->id;
    p.index = n->index;
    // The segment at first is the control and at most one may follow. In "touch0/position/x" first
    // is 1 and count is 3, so "x" is the part; "leftTrigger/x" fails because a trigger is not 2D.
    if (count == first + 1) return true;
    if (count == first + 2 && IsVectorId(n->id) && ParsePart(seg[first + 1], p.part)) return true;
    error = "unknown part '" + std::string(seg[count - 1]) + "' of control '" + std::string(seg[first]) + "'";
    return false;
}

// A single part always lands in x. For (-0.5, 0.8), X gives -0.5, Left gives 0.5, Right gives 0
// and Up gives 0.8: the axes keep their sign, the directions never go below 0.
Vector2 ApplyPart(Vector2 v, ControlPart part) {
    switch (part) {
        case ControlPart::Whole: return v;
        case ControlPart::X: return {v.x, 0};
        case ControlPart::Y: return {v.y, 0};
        case ControlPart::Up: return {std::max(v.y, 0.0f), 0};
        case ControlPart::Down: return {std::max(-v.y, 0.0f), 0};
        case ControlPart::Left: return {std::max(-v.x, 0.0f), 0};
        case ControlPart::Right: return {std::max(v.x, 0.0f), 0};
    }
    return v;
}

ControlSample FromButton(const ButtonState& b) {
    ControlSample s;
    s.value = {b.down ? 1.0f : 0.0f, 0};
    s.magnitude = s.value.x;
    s.pressedThisFrame = b.pressedThisFrame;
    s.releasedThisFrame = b.releasedThisFrame;
    return s;
}

// The magnitude is the length for a whole control and the absolute value for a part, so a stick
// pushed left counts as much as one pushed right. The pressed and released flags stay false.
ControlSample FromVector(Vector2 v, ControlPart part) {
    ControlSample s;
    s.value = ApplyPart(v, part);
    s.magnitude = part == ControlPart::Whole ? glm::length(s.value) : std::fabs(s.value.x);
    return s;
}

// A finger that has just been lifted is not active, so its press already reads 0 on the frame that
// reports the release.
bool Active(const TouchState& t) {
    return t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary;
}

ControlSample ReadKeyboard(const ControlPath& p, const KeyboardState& k) {
    if (p.id == ControlId::AnyKey) {
        ControlSample any;
        for (const ButtonState& b : k.keys) {
            ControlSample s = FromButton(b);
            // The edges of all keys are gathered, so a key pressed while another is held still
            // shows as a press. The value comes from the first key found down.
            any.pressedThisFrame |= s.pressedThisFrame;
            any.releasedThisFrame |= s.releasedThisFrame;
            if (s.magnitude > any.magnitude) any.value = s.value, any.magnitude = s.magnitude;
        }
        return any;
    }
    return FromButton(k.keys[p.index]);
}

ControlSample ReadMouse(const ControlPath& p, const MouseState& m) {
    switch (p.id) {
        case ControlId::MousePosition: case ControlId::PointerPosition: return FromVector(m.position, p.part);
        case ControlId::MouseDelta: case ControlId::PointerDelta: return FromVector(m.delta, p.part);
        case ControlId::MouseScroll: return FromVector(m.scroll, p.part);
        case ControlId::MouseButton: return FromButton(m.buttons[p.index]);
        // For a pointer path, the mouse's press is its left button.
        case ControlId::PointerPress: return FromButton(m.buttons[0]);
        default: return {};
    }
}

// Opposite directions cancel out: left and right together give x = 0. Right and up give (1, 1),
// which is longer than 1.
Vector2 Dpad(const GamepadState& g) {
    auto on = [&](GamepadButton b) { return g.buttons[static_cast<size_t>(b)].down ? 1.0f : 0.0f; };
    return {on(GamepadButton::DpadRight) - on(GamepadButton::DpadLeft),
            on(GamepadButton::DpadUp) - on(GamepadButton::DpadDown)};
}

ControlSample ReadGamepad(const ControlPath& p, const GamepadState& g) {
    switch (p.id) {
        case ControlId::GamepadButton: return FromButton(g.buttons[p.index]);
        case ControlId::GamepadStick: return FromVector(p.index == 0 ? g.LeftStick() : g.RightStick(), p.part);
        case ControlId::GamepadDpad: return FromVector(Dpad(g), p.part);
        case ControlId::GamepadTrigger: {
            // Triggers are read as an analog axis, so no press or release edges are set.
            ControlSample s;
            s.value = {g.axes[static_cast<size_t>(p.index == 0 ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger)], 0};
            s.magnitude = s.value.x;
            return s;
        }
        default: return {};
    }
}

ControlSample ReadTouch(const ControlPath& p, const TouchState& t) {
    // Pointer ids are translated first, so that the switch handles each touch control once.
    ControlId id = p.id;
    if (id == ControlId::PointerPosition) id = ControlId::TouchPosition;
    if (id == ControlId::PointerPress) id = ControlId::TouchPress;
    if (id == ControlId::PointerDelta) id = ControlId::TouchDelta;
    switch (id) {
        case ControlId::TouchPress: {
            ControlSample s;
            s.value = {Active(t) ? 1.0f : 0.0f, 0};
            s.magnitude = s.value.x;
            s.pressedThisFrame = t.pressedThisFrame;
            s.releasedThisFrame = t.releasedThisFrame;
            return s;
        }
        // A lifted finger's position stays readable on its last frame, as the release happens there.
        case ControlId::TouchPosition: return t.phase == TouchPhase::None ? ControlSample{} : FromVector(t.position, p.part);
        case ControlId::TouchDelta: return FromVector(t.delta, p.part);
        case ControlId::TouchStartPosition:
            return t.phase == TouchPhase::None ? ControlSample{} : FromVector(t.startPosition, p.part);
        default: return {};
    }
}

// The lowest slot in use, or -1 when there is none. A slot counts until its phase is None, so a
// finger lifted this frame can still be the primary one and deliver its release.
int PrimarySlot(const TouchscreenState& ts) {
    for (int i = 0; i < kMaxTouches; ++i)
        if (ts.touches[static_cast<size_t>(i)].phase != TouchPhase::None) return i;
    return -1;
}

// Keeps the larger actuation; edges of every source count, so a tap shorter than a frame is seen.
void Merge(ControlSample& best, const ControlSample& s, bool& any) {
    // Both edges are saved before best may be overwritten, or the weaker source's edges would be
    // lost. If the real button is released while the virtual one is held, the result is down with
    // releasedThisFrame set.
    bool pressed = best.pressedThisFrame || s.pressedThisFrame;
    bool released = best.releasedThisFrame || s.releasedThisFrame;
    // The first sample is taken even at magnitude 0, so best has a source. On a tie the earlier
    // one stays, which makes the order of calls in ReadControl matter.
    if (!any || s.magnitude > best.magnitude) best = s;
    best.pressedThisFrame = pressed;
    best.releasedThisFrame = released;
    any = true;
}

void ReadTouches(const ControlPath& p, ControlSample& best, bool& any) {
    const TouchscreenState& ts = Touchscreen();
    auto one = [&](int slot) {
        ControlSample s = ReadTouch(p, ts.touches[static_cast<size_t>(slot)]);
        // The slot is recorded so that PointerPositionOf can find this finger again.
        s.source = {DeviceKind::Touchscreen, false, static_cast<int8_t>(slot)};
        Merge(best, s, any);
    };
    if (p.touch == kAnyTouch) {
        for (int i = 0; i < kMaxTouches; ++i) one(i);
    } else if (p.touch == kPrimaryTouch) {
        int slot = PrimarySlot(ts);
        // With no finger down nothing is merged, and best stays as the caller passed it.
        if (slot >= 0) one(slot);
    } else if (p.touch >= 0 && p.touch < kMaxTouches) {
        one(p.touch);
    }
}

}  // namespace

// One part of a 2D control is an axis. Whatever is neither 2D nor a trigger counts as a button,
// including the Nothing id of absent devices.
ControlKind ControlPath::Kind() const {
    if (IsVectorId(id)) return part == ControlPart::Whole ? ControlKind::Vector2 : ControlKind::Axis;
    if (id == ControlId::GamepadTrigger) return ControlKind::Axis;
    return ControlKind::Button;
}

bool ParseControlPath(std::string_view text, ControlPath& out, std::string& error) {
    if (text.size() < 3 || text[0] != '<') {
        error = "a control path starts with <Device>";
        return false;
    }
    size_t close = text.find('>');
    if (close == std::string_view::npos) {
        error = "missing '>' after the device";
        return false;
    }
    std::string_view device = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    // The slash is optional here: "<Mouse>scroll" parses like "<Mouse>/scroll".
    if (!rest.empty() && rest[0] == '/') rest.remove_prefix(1);
    std::string_view seg[4];
    int n = Split(rest, seg);
    if (n == 0 || n > 4) {
        error = n == 0 ? "no control after the device" : "too many parts";
        return false;
    }
    // The result is built in a local and copied to out only at the end, so an early return cannot
    // leave out half filled.
    ControlPath p;
    if (Same(device, "Keyboard")) {
        p.device = DeviceKind::Keyboard;
        if (n != 1) {
            error = "a key has no parts";
            return false;
        }
        if (Same(seg[0], "anyKey")) {
            p.id = ControlId::AnyKey;
        } else {
            Key k = KeyFromName(seg[0]);
            if (k == Key::None) {
                error = "unknown key '" + std::string(seg[0]) + "'";
                return false;
            }
            p.id = ControlId::Key;
            p.index = static_cast<uint16_t>(k);
        }
    } else if (Same(device, "Mouse")) {
        p.device = DeviceKind::Mouse;
        if (!NameAndPart(Lookup(kMouse, seg[0]), seg, 0, n, p, error)) return false;
    } else if (Same(device, "Gamepad")) {
        p.device = DeviceKind::Gamepad;
        if (!NameAndPart(Lookup(kGamepad, seg[0]), seg, 0, n, p, error)) return false;
    } else if (Same(device, "Touchscreen")) {
        p.device = DeviceKind::Touchscreen;
        // Index of the segment that names the control: 1 after a touch prefix, otherwise 0.
        // Without a prefix, as in "<Touchscreen>/press", touch keeps its default, the primary
        // touch.
        int first = 0;
        std::string_view t = seg[0];
        // The size test leaves a bare "touch" to be looked up as a control name, where it is
        // refused.
        if (t.size() > 5 && Same(t.substr(0, 5), "touch")) {
            std::string_view num = t.substr(5);
            if (num == "*") {
                p.touch = kAnyTouch;
            } else {
                int v = 0;
                for (char c : num) {
                    // Checking v before each further digit stops a long number before it can
                    // overflow the int; the exact limit is tested after the loop.
                    if (c < '0' || c > '9' || v > kMaxTouches) {
                        error = "bad touch index in '" + std::string(t) + "'";
                        return false;
                    }
                    v = v * 10 + (c - '0');
                }
                if (v >= kMaxTouches) {
                    error = "touch index out of range in '" + std::string(t) + "'";
                    return false;
                }
                p.touch = static_cast<int8_t>(v);
            }
            first = 1;
        } else if (Same(t, "primaryTouch")) {
            first = 1;
        }
        // A touch prefix alone is not a control: "<Touchscreen>/touch0" has n = 1 and first = 1.
        if (first >= n) {
            error = "no control after '" + std::string(t) + "'";
            return false;
        }
        if (!NameAndPart(Lookup(kTouch, seg[first]), seg, first, n, p, error)) return false;
    } else if (Same(device, "Pointer")) {
        p.device = DeviceKind::Pointer;
        if (!NameAndPart(Lookup(kPointer, seg[0]), seg, 0, n, p, error)) return false;
    } else if (Same(device, "Pen") || Same(device, "XRController") || Same(device, "Joystick")) {
        // The control's name is not checked for these devices, though the path must still have one
        // to four segments.
        p.device = DeviceKind::Absent;
        p.id = ControlId::Nothing;
    } else {
        error = "unknown device '" + std::string(device) + "'";
        return false;
    }
    out = p;
    return true;
}

ControlSample ReadControl(const ControlPath& p) {
    ControlSample best;
    bool any = false;
    auto add = [&](ControlSample s, DeviceKind d, bool isVirtual) {
        // Slot -1 marks a source that is not a touch; ReadTouches sets its own slots.
        s.source = {d, isVirtual, -1};
        Merge(best, s, any);
    };
    switch (p.device) {
        case DeviceKind::Keyboard:
            add(ReadKeyboard(p, Keyboard()), DeviceKind::Keyboard, false);
            add(ReadKeyboard(p, VirtualKeyboard()), DeviceKind::Keyboard, true);
            break;
        case DeviceKind::Mouse:
            add(ReadMouse(p, Mouse()), DeviceKind::Mouse, false);
            add(ReadMouse(p, VirtualMouse()), DeviceKind::Mouse, true);
            break;
        case DeviceKind::Gamepad:
            // The real gamepad is skipped while unplugged, but the virtual one is read either way,
            // so on-screen controls work without a pad.
            if (Gamepad().connected) add(ReadGamepad(p, Gamepad()), DeviceKind::Gamepad, false);
            add(ReadGamepad(p, VirtualGamepad()), DeviceKind::Gamepad, true);
            break;
        case DeviceKind::Touchscreen: ReadTouches(p, best, any); break;
        case DeviceKind::Pointer:
            // The mouse goes first and so wins ties with a touch. Parsing a pointer path leaves
            // touch at its default, so only the primary finger is considered.
            add(ReadMouse(p, Mouse()), DeviceKind::Mouse, false);
            add(ReadMouse(p, VirtualMouse()), DeviceKind::Mouse, true);
            ReadTouches(p, best, any);
            break;
        case DeviceKind::Absent: break;
    }
    return best;
}

// Looks up the position at the time of the call, not at the time of the sample that supplied the
// source.
Vector2 PointerPositionOf(const ControlSource& s) {
    if (s.device == DeviceKind::Mouse) return s.isVirtual ? VirtualMouse().position : Mouse().position;
    if (s.device == DeviceKind::Touchscreen && s.touchSlot >= 0 && s.touchSlot < kMaxTouches)
        return Touchscreen().touches[static_cast<size_t>(s.touchSlot)].position;
    return {0, 0};
}

}  // namespace eng::input
