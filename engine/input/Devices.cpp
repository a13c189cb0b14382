/*
 * Collects raw input events in a queue and folds them into device snapshots when UpdateDevices
 * runs. The feeding functions only append an event, so readers see no change until that call.
 * UpdateDevices first wipes the previous frame's edges and deltas, then swaps the queue out and
 * passes its events to Apply in arrival order. The accessors return references to the same state,
 * held in one DeviceWorld behind W(). Screen size and cursor lock bypass the queue and change at
 * once.
 */
#include "engine/input/Devices.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace eng::input {

namespace {

enum class EvKind : uint8_t { Key, MouseMove, MouseMoveBy, MouseButton, Scroll, PadConnect, PadButton, PadAxis, Touch };

// One flat record serves every event kind, and Apply decides by kind which fields count. For
// PadConnect, down carries the connected state.
struct Ev {
    EvKind kind;
    uint16_t code = 0;  // key, button, axis or touch phase
    bool down = false;
    int id = 0;
    Vector2 v{0, 0};
    float f = 0;
};

struct DeviceWorld {
    std::vector<Ev> queue;
    std::vector<Ev> applying;  // swapped with the queue so events raised while applying wait a frame
    KeyboardState keyboard;
    MouseState mouse;
    GamepadState gamepad;
    TouchscreenState touchscreen;
    Vector2 screen{1280, 720};
    bool cursorLocked = false;
};

// The state is built on the first call, so it is ready even if another file's static initialiser
// feeds an event. The reserved capacity lets a frame hold 256 events before a vector grows.
DeviceWorld& W() {
    static DeviceWorld w = [] {
        DeviceWorld d;
        d.queue.reserve(256);
        d.applying.reserve(256);
        return d;
    }();
    return w;
}

void Push(const Ev& e) { W().queue.push_back(e); }

// Edges come from comparing with the stored state, so a repeated press while held adds no second
// edge. A press and a release in one update leave down false with both edge flags true, which lets
// readers notice a very short tap.
void SetButton(ButtonState& b, bool down) {
    if (down && !b.down) b.pressedThisFrame = true;
    if (!down && b.down) b.releasedThisFrame = true;
    b.down = down;
}

template <size_t N>
void ClearEdges(std::array<ButtonState, N>& buttons) {
    for (auto& b : buttons) b.pressedThisFrame = b.releasedThisFrame = false;
}

// Lifted touches still match, because their slot keeps its id until the next update. The phase
// test skips free slots, so their leftover id is not compared.
TouchState* FindTouch(int id) {
    for (auto& t : W().touchscreen.touches)
        if (t.phase != TouchPhase::None && t.id == id) return &t;
    return nullptr;
}

TouchState* FreeTouch() {
    for (auto& t : W().touchscreen.touches)
        if (t.phase == TouchPhase::None) return &t;
    return nullptr;
}

void ApplyTouch(int id, TouchPhase phase, const Vector2& pos) {
    TouchState* t = FindTouch(id);
    bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)) {
        // The id was lifted earlier this frame; a new contact with it starts a fresh touch next frame.
        if (!ending) Push({EvKind::Touch, static_cast<uint16_t>(phase), false, id, pos, 0});
        return;
    }
    // Any live phase from an unknown id opens a slot as Began, so a Moved event whose start was
    // missed still yields a proper press with startPosition set.
    if (!t) {
        if (ending || phase == TouchPhase::None) return;  // lift of a touch we never saw
        t = FreeTouch();
        if (!t) return;  // more fingers than slots: the extra ones are ignored
        *t = TouchState{};
        t->id = id;
        t->phase = TouchPhase::Began;
        t->position = t->startPosition = pos;
        t->pressedThisFrame = true;
        return;
    }
    // Movement adds up over the update: going from x 10 to 15 and then to 18 gives a delta of 5 +
    // 3 = 8.
    t->delta += pos - t->position;
    t->position = pos;
    // A touch that began this update stays Began even if it also moved, so readers don't miss the
    // start. A lift overrides that, but pressedThisFrame remains set beside releasedThisFrame. A
    // second Began for a live id is taken as a move.
    if (ending) {
        t->phase = phase;
        t->releasedThisFrame = true;
    } else if (t->phase != TouchPhase::Began) {
        t->phase = phase == TouchPhase::Began ? TouchPhase::Moved : phase;
    }
}

void Apply(const Ev& e) {
    DeviceWorld& w = W();
    switch (e.kind) {
        case EvKind::Key:
            // Code 0 is Key::None and Count is the array size, so both are dropped before
            // indexing.
            if (e.code > 0 && e.code < static_cast<uint16_t>(Key::Count)) SetButton(w.keyboard.keys[e.code], e.down);
            break;
        case EvKind::MouseMove:
            // The difference is taken before position is overwritten; in the other order delta
            // would gain nothing.
            w.mouse.delta += e.v - w.mouse.position;
            w.mouse.position = e.v;
            break;
        case EvKind::MouseMoveBy:
            w.mouse.delta += e.v;
            // While the cursor is locked its position stays put, but delta still grows, so
            // relative motion remains readable.
            if (!w.cursorLocked) w.mouse.position += e.v;
            break;
        case EvKind::MouseButton:
            if (e.code < w.mouse.buttons.size()) SetButton(w.mouse.buttons[e.code], e.down);
            break;
        case EvKind::Scroll: w.mouse.scroll += e.v; break;
        case EvKind::PadConnect:
            if (!e.down) {
                // A pulled gamepad releases everything it held.
                for (auto& b : w.gamepad.buttons) SetButton(b, false);
                w.gamepad.axes.fill(0);
            }
            w.gamepad.connected = e.down;
            break;
        case EvKind::PadButton:
            if (e.code < w.gamepad.buttons.size()) {
                // Button or axis traffic marks the gamepad as connected even when no PadConnect
                // event came first.
                w.gamepad.connected = true;
                SetButton(w.gamepad.buttons[e.code], e.down);
            }
            break;
        case EvKind::PadAxis:
            if (e.code < w.gamepad.axes.size()) {
                w.gamepad.connected = true;
                // This relies on the triggers being the last axes in GamepadAxis. A value of -0.2
                // is stored as 0 for LeftTrigger but stays -0.2 for LeftX.
                bool trigger = e.code >= static_cast<uint16_t>(GamepadAxis::LeftTrigger);
                w.gamepad.axes[e.code] = std::clamp(e.f, trigger ? 0.0f : -1.0f, 1.0f);
            }
            break;
        case EvKind::Touch: ApplyTouch(e.id, static_cast<TouchPhase>(e.code), e.v); break;
    }
}

struct KeyNameEntry {
    Key key;
    const char* name;
};
// Serves both lookup directions: KeyFromName ignores case, while KeyName returns the exact
// spelling listed here. A Key added to the enum needs an entry, or KeyName gives an empty string
// for it.
constexpr KeyNameEntry kKeyNames[] = {
    {Key::A, "a"}, {Key::B, "b"}, {Key::C, "c"}, {Key::D, "d"}, {Key::E, "e"}, {Key::F, "f"}, {Key::G, "g"},
    {Key::H, "h"}, {Key::I, "i"}, {Key::J, "j"}, {Key::K, "k"}, {Key::L, "l"}, {Key::M, "m"}, {Key::N, "n"},
    {Key::O, "o"}, {Key::P, "p"}, {Key::Q, "q"}, {Key::R, "r"}, {Key::S, "s"}, {Key::T, "t"}, {Key::U, "u"},
    {Key::V, "v"}, {Key::W, "w"}, {Key::X, "x"}, {Key::Y, "y"}, {Key::Z, "z"},
    {Key::Digit0, "0"}, {Key::Digit1, "1"}, {Key::Digit2, "2"}, {Key::Digit3, "3"}, {Key::Digit4, "4"},
    {Key::Digit5, "5"}, {Key::Digit6, "6"}, {Key::Digit7, "7"}, {Key::Digit8, "8"}, {Key::Digit9, "9"},
    {Key::Space, "space"}, {Key::Enter, "enter"}, {Key::Escape, "escape"}, {Key::Tab, "tab"},
    {Key::Backspace, "backspace"}, {Key::LeftShift, "leftShift"}, {Key::RightShift, "rightShift"},
    {Key::LeftCtrl, "leftCtrl"}, {Key::RightCtrl, "rightCtrl"}, {Key::LeftAlt, "leftAlt"},
    {Key::RightAlt, "rightAlt"}, {Key::UpArrow, "upArrow"}, {Key::DownArrow, "downArrow"},
    {Key::LeftArrow, "leftArrow"}, {Key::RightArrow, "rightArrow"},
    {Key::F1, "f1"}, {Key::F2, "f2"}, {Key::F3, "f3"}, {Key::F4, "f4"}, {Key::F5, "f5"}, {Key::F6, "f6"},
    {Key::F7, "f7"}, {Key::F8, "f8"}, {Key::F9, "f9"}, {Key::F10, "f10"}, {Key::F11, "f11"}, {Key::F12, "f12"},
};

// The casts matter because std::tolower is undefined for negative char values other than EOF.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// The table is tried first, then the aliases. "digit7" is cut to "7" and looked up again, and that
// one-character name cannot recurse further. Unknown names give Key::None.
Key KeyFromName(std::string_view name) {
    for (const auto& e : kKeyNames)
        if (EqualNoCase(name, e.name)) return e.key;
    // Long spellings some layouts use: "digit1", "return", "esc", "shift", "ctrl".
    if (name.size() == 6 && EqualNoCase(name.substr(0, 5), "digit")) return KeyFromName(name.substr(5));
    if (EqualNoCase(name, "return")) return Key::Enter;
    if (EqualNoCase(name, "esc")) return Key::Escape;
    // Modifier names without a side resolve to the left key only.
    if (EqualNoCase(name, "shift")) return Key::LeftShift;
    if (EqualNoCase(name, "ctrl")) return Key::LeftCtrl;
    if (EqualNoCase(name, "alt")) return Key::LeftAlt;
    return Key::None;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view KeyName(Key k) {
    for (const auto& e : kKeyNames)
        if (e.key == k) return e.name;
    return "";
}

void PressKey(Key k, bool down) { Push({EvKind::Key, static_cast<uint16_t>(k), down}); }
void MoveMouse(const Vector2& position) { Push({EvKind::MouseMove, 0, false, 0, position}); }
void MoveMouseBy(const Vector2& delta) { Push({EvKind::MouseMoveBy, 0, false, 0, delta}); }
void PressMouse(MouseButton b, bool down) { Push({EvKind::MouseButton, static_cast<uint16_t>(b), down}); }
void ScrollMouse(const Vector2& steps) { Push({EvKind::Scroll, 0, false, 0, steps}); }
void ConnectGamepad(bool connected) { Push({EvKind::PadConnect, 0, connected}); }
void PressGamepad(GamepadButton b, bool down) { Push({EvKind::PadButton, static_cast<uint16_t>(b), down}); }
void SetGamepadAxis(GamepadAxis a, float value) {
    Push({EvKind::PadAxis, static_cast<uint16_t>(a), false, 0, {0, 0}, value});
}
void Touch(int id, TouchPhase phase, const Vector2& position) {
    Push({EvKind::Touch, static_cast<uint16_t>(phase), false, id, position});
}

// These references stay bound to the live state, so their contents change at the next
// UpdateDevices; copy whatever has to outlast the frame.
const KeyboardState& Keyboard() { return W().keyboard; }
const MouseState& Mouse() { return W().mouse; }
const GamepadState& Gamepad() { return W().gamepad; }
const TouchscreenState& Touchscreen() { return W().touchscreen; }

Vector2 ScreenSize() { return W().screen; }
void SetScreenSize(const Vector2& size) {
    // A minimised window reports 0x0; keep a usable size so nothing divides by zero.
    W().screen = Vector2(std::max(size.x, 1.0f), std::max(size.y, 1.0f));
}

// The flag is read when events are applied, so it also governs relative motion that was queued
// before this call.
void SetCursorLocked(bool locked) { W().cursorLocked = locked; }
bool CursorLocked() { return W().cursorLocked; }

// Run this once per frame before anything reads the devices: each call ends the life of the
// previous edges, deltas and scroll.
void UpdateDevices() {
    DeviceWorld& w = W();
    ClearEdges(w.keyboard.keys);
    ClearEdges(w.mouse.buttons);
    ClearEdges(w.gamepad.buttons);
    w.mouse.delta = {0, 0};
    w.mouse.scroll = {0, 0};
    for (auto& t : w.touchscreen.touches) {
        // An ended touch is freed one update after its lift, which gives readers a full frame to
        // see the release. Other live touches fall back to Stationary until a new event moves
        // them.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) t = TouchState{};
        else if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.delta = {0, 0};
        t.pressedThisFrame = t.releasedThisFrame = false;
    }
    // Apply can push a touch back for the next frame. The swap sends that push into the other
    // vector, since growing the one being looped over would invalidate the loop's iterators.
    std::swap(w.queue, w.applying);
    w.queue.clear();
    for (const Ev& e : w.applying) Apply(e);
    w.applying.clear();
}

// Held buttons simply become up, with no release edge, and events still waiting are discarded.
void ResetDevices() {
    // Window properties (screen size, cursor lock) belong to the window and are kept.
    DeviceWorld& w = W();
    w.queue.clear();
    w.applying.clear();
    w.keyboard = {};
    w.mouse = {};
    w.gamepad = {};
    w.touchscreen = {};
}

}  // namespace eng::input
