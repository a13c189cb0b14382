/*
 * Plays the game as a random person at the keyboard, mouse, gamepad and touch screen. Load must
 * come first, as it gathers the controls that the actions pick from. BeforeFrame then chooses an
 * action every fraction of a second; the action schedules events at set times, and the same call
 * hands those that are due to the input layer. It also makes saves along the way, which AfterFrame
 * reports once the preferences are written. The order of the random draws matters: one more draw
 * changes what follows for the same seed.
 */
#include "app/Monkey.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/input/ControlPath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenControl.h"
#include "engine/ui/RectTransform.h"

namespace {

using eng::Vector2;
using eng::input::Key;

// Keys the game reads outside the map: Escape skips a shown ad, F1 hides the touch controls, F2
// makes the player all but unkillable.
constexpr Key kKeysOutsideTheMap[] = {Key::Escape, Key::F1, Key::F2};

// Takes each string under a "path" key at any depth, so the layout of the map around it doesn't
// matter. Repeats are kept here; AddOnce drops them in Load.
void CollectPaths(const eng::Json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (auto& item : j.items()) {
            if (item.key() == "path" && item.value().is_string()) out.push_back(item.value().get<std::string>());
            else CollectPaths(item.value(), out);
        }
    } else if (j.is_array()) {
        for (const eng::Json& e : j) CollectPaths(e, out);
    }
}

// Keeps the order of first sight, so an index means the same control on each run with the same
// map.
template <class T>
void AddOnce(std::vector<T>& v, T x) {
    for (const T& y : v)
        if (y == x) return;
    v.push_back(x);
}

}  // namespace

bool Monkey::Load(uint64_t seed, const std::string& inputMapPath, std::string& error) {
    _rng.seed(seed);
    std::ifstream in(inputMapPath, std::ios::binary);
    // The false switches parse exceptions off: broken JSON gives a discarded value, which the next
    // test catches along with a file that didn't open.
    eng::Json map = in ? eng::Json::parse(in, nullptr, false) : eng::Json();
    if (!in || map.is_discarded()) {
        error = "monkey: the input map " + inputMapPath + " can't be read";
        return false;
    }
    std::vector<std::string> paths;
    CollectPaths(map, paths);
    using eng::input::ControlId;
    for (const std::string& text : paths) {
        eng::input::ControlPath p;
        std::string why;
        if (!eng::input::ParseControlPath(text, p, why)) continue;  // composites name no control
        switch (p.id) {
            case ControlId::Key: AddOnce(_keys, static_cast<Key>(p.index)); break;
            case ControlId::MouseButton: AddOnce(_mouseButtons, static_cast<eng::input::MouseButton>(p.index)); break;
            case ControlId::GamepadButton:
                AddOnce(_padButtons, static_cast<eng::input::GamepadButton>(p.index));
                break;
            case ControlId::GamepadStick: AddOnce(_sticks, static_cast<int>(p.index)); break;
            default: break;  // pointers, scroll and touches are played by every run anyway
        }
    }
    for (Key k : kKeysOutsideTheMap) AddOnce(_keys, k);
    if (_keys.empty()) {
        error = "monkey: the input map " + inputMapPath + " binds no key";
        return false;
    }
    return true;
}

// An sdk.json that is already there wins, whatever the seed.
void Monkey::WriteAdSettings(uint64_t seed, const std::string& dataDir) {
    std::filesystem::path file = std::filesystem::path(dataDir) / "sdk.json";
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        eng::Log::Info("monkey: keeping the ad answers of {}", file.string());
        return;
    }
    // Mixed with a constant, so that this generator doesn't start from the same seed as _rng.
    std::mt19937_64 rng(seed ^ 0x9e3779b97f4a7c15ull);
    auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    // A braced list is evaluated from left to right, which fixes the order of the draws. showFails
    // comes out true for about one seed in four.
    eng::Json ads = {{"fillRate", u(0.3, 1.0)},
                     {"showFails", u(0, 1) < 0.25},
                     {"showSeconds", u(0.5, 4.0)},
                     {"seed", static_cast<uint32_t>(seed)},
                     {"delaysMs", {{"initialize", static_cast<int>(u(0, 800))}, {"load", static_cast<int>(u(0, 1500))}}}};
    std::filesystem::create_directories(dataDir, ec);
    if (!eng::Paths::WriteFileAtomic(file.string(), eng::Json{{"ads", ads}}.dump(1)))
        eng::Log::Warning("monkey: could not write the ad answers to {}", file.string());
}

// What a field means depends on kind: code is a key, button, axis or finger, v a position or a
// movement, and down also says whether the pad is plugged in.
void Monkey::Play(const Event& e) {
    namespace in = eng::input;
    ++_sent;
    switch (e.kind) {
        case Kind::Key: in::PressKey(static_cast<Key>(e.code), e.down); break;
        case Kind::MouseButton: in::PressMouse(static_cast<in::MouseButton>(e.code), e.down); break;
        case Kind::MouseMove: in::MoveMouse(e.v); break;
        case Kind::MouseDelta: in::MoveMouseBy(e.v); break;
        case Kind::Scroll: in::ScrollMouse(e.v); break;
        case Kind::PadConnect: in::ConnectGamepad(e.down); break;
        case Kind::PadButton: in::PressGamepad(static_cast<in::GamepadButton>(e.code), e.down); break;
        case Kind::PadAxis: in::SetGamepadAxis(static_cast<in::GamepadAxis>(e.code), e.value); break;
        case Kind::Touch: in::Touch(e.code, e.phase, e.v); break;
    }
}

void Monkey::BeforeFrame(double t) {
    _now = t;
    // A long frame can cover several choices. Each is made for its own time at, not for t, so
    // their spacing doesn't follow the frame rate.
    while (t >= _nextChoice) {
        const double at = _nextChoice;
        // Weights: walking and holding dominate, as a player's hands do.
        static constexpr int kWeights[] = {30, 14, 12, 16, 10, 10, 4};
        int total = 0;
        for (int w : kWeights) total += w;
        // The weights add up to 96. A roll of 50 loses 30, then 14, and the 6 left is below 12, so
        // which is 2: TapKey.
        int roll = Pick(total), which = 0;
        while (roll >= kWeights[which]) roll -= kWeights[which++];
        switch (which) {
            case 0: HoldKey(at); break;
            case 1: Burst(at); break;
            case 2: TapKey(at); break;
            case 3: PressScreen(at); break;
            case 4: DragCamera(at); break;
            case 5: PlayGamepad(at); break;
            default: Scroll(at); break;
        }
        _nextChoice = at + Uniform(0.05, 0.7);
    }
    if (t >= _nextSave) {
        Save();
        _nextSave = t + Uniform(0.5, 4.0);
    }
    // Comes after the choices, so an event due at the moment of its choice plays in this same
    // frame.
    while (!_queue.empty() && _queue.begin()->first <= t + 1e-9) {
        Play(_queue.begin()->second);
        _queue.erase(_queue.begin());
    }
}

void Monkey::AfterFrame() {
    // Preferences that are no longer dirty have been written. When two saves fall before one
    // write, _savePending holds the newer number and that one is reported.
    if (_savePending == 0 || eng::Prefs::Dirty()) return;
    _savesWritten = _savePending;
    _savePending = 0;
    std::printf("monkey: save %d written\n", _savesWritten);
    std::fflush(stdout);
}

// The count and the trail made from it are set together, so the stored values can be compared with
// each other. The report waits for AfterFrame.
void Monkey::Save() {
    ++_saves;
    eng::Prefs::SetInt(kSaveKey, _saves);
    eng::Prefs::SetString(kTrailKey, Trail(_saves));
    eng::Prefs::SetFloat("monkeyClock", static_cast<float>(_now));
    _savePending = _saves;
}

void Monkey::HoldKey(double t) {
    Key k = _keys[static_cast<size_t>(Pick(static_cast<int>(_keys.size())))];
    // A direction held for a while; Escape and the F keys only ever get a tap.
    double hold = Uniform(0.2, 3.0);
    for (Key quick : kKeysOutsideTheMap)
        if (k == quick) hold = 0.05;
    At(t, {Kind::Key, static_cast<int>(k), true});
    At(t + hold, {Kind::Key, static_cast<int>(k), false});
}

void Monkey::Burst(double t) {
    // Fire-like bursts on any button the map binds: a key, a mouse button or a gamepad button.
    const int shots = 3 + Pick(8);
    // The button is down for gap and up for gap: with 0.1, presses start at 0, 0.2 and 0.4 and end
    // at 0.1, 0.3 and 0.5.
    const double gap = Uniform(0.03, 0.15);
    Event down, up;
    int pool = static_cast<int>(_keys.size() + _mouseButtons.size() + _padButtons.size());
    // One draw over the three lists laid end to end. With 20 keys and 2 mouse buttons, 21 is past
    // the keys, becomes 1 and means the second mouse button.
    int n = Pick(pool);
    if (n < static_cast<int>(_keys.size())) {
        down = {Kind::Key, static_cast<int>(_keys[static_cast<size_t>(n)]), true};
    } else if ((n -= static_cast<int>(_keys.size())) < static_cast<int>(_mouseButtons.size())) {
        down = {Kind::MouseButton, static_cast<int>(_mouseButtons[static_cast<size_t>(n)]), true};
    } else {
        n -= static_cast<int>(_mouseButtons.size());
        if (!_padConnected) At(t, {Kind::PadConnect, 0, true});
        // This is the state as scheduled, not as played; later choices plan on it before the event
        // has gone out.
        _padConnected = true;
        down = {Kind::PadButton, static_cast<int>(_padButtons[static_cast<size_t>(n)]), true};
    }
    up = down;
    up.down = false;
    for (int i = 0; i < shots; ++i) {
        At(t + i * gap * 2, down);
        At(t + i * gap * 2 + gap, up);
    }
}

void Monkey::TapKey(double t) {
    // Toggles (aim, weapon keys) and jumps: one short press, sometimes two in quick succession.
    Key k = _keys[static_cast<size_t>(Pick(static_cast<int>(_keys.size())))];
    // Two taps run from 0 to 0.05 and from 0.12 to 0.17 seconds, so the key is up in between.
    const int taps = Chance(0.2) ? 2 : 1;
    for (int i = 0; i < taps; ++i) {
        At(t + i * 0.12, {Kind::Key, static_cast<int>(k), true});
        At(t + i * 0.12 + 0.05, {Kind::Key, static_cast<int>(k), false});
    }
}

// reach tells PressScreen what to do with a target: 0 is a button to press, more is a stick to
// drag, in screen pixels.
void Monkey::FindTargets(std::vector<Target>& out) const {
    out.clear();
    std::vector<eng::ui::Canvas*> canvases;
    eng::ui::Canvas::RootCanvases(canvases);
    const Vector2 screen = eng::input::ScreenSize();
    auto add = [&](eng::Component& c, float reach) {
        auto* rt = c.GetComponent<eng::ui::RectTransform>();
        if (!rt || !c.IsActiveAndEnabled()) return;
        Vector2 at = rt->LocalToScreen(rt->rect().center());
        // Written as a negation, so a position that is not a number is left out too.
        if (!(at.x >= 0 && at.y >= 0 && at.x <= screen.x && at.y <= screen.y)) return;
        out.push_back({at, reach});
    };
    std::vector<eng::ui::Button*> buttons;
    std::vector<eng::ui::OnScreenButton*> pads;
    std::vector<eng::ui::OnScreenStick*> sticks;
    for (eng::ui::Canvas* canvas : canvases) {
        buttons.clear();
        pads.clear();
        sticks.clear();
        canvas->gameObject().GetComponentsInChildren(buttons);
        canvas->gameObject().GetComponentsInChildren(pads);
        canvas->gameObject().GetComponentsInChildren(sticks);
        for (auto* b : buttons) add(*b, 0);
        for (auto* b : pads) add(*b, 0);
        for (auto* s : sticks) add(*s, s->m_MovementRange * canvas->scaleFactor());
    }
}

void Monkey::PressScreen(double t) {
    std::vector<Target> targets;
    FindTargets(targets);
    Target target;
    if (targets.empty() || Chance(0.15)) {
        // Anywhere: the right half of the screen turns the camera by a drag.
        const Vector2 s = eng::input::ScreenSize();
        target = {{static_cast<float>(Uniform(0, s.x)), static_cast<float>(Uniform(0, s.y))}, 120};
    } else {
        target = targets[static_cast<size_t>(Pick(static_cast<int>(targets.size())))];
    }
    const double hold = target.reach > 0 ? Uniform(0.3, 2.5) : Uniform(0.03, 0.6);
    // Up to one and a half times the reach on each axis, so a stick is also pulled past its range.
    // With a reach of 0 this equals target.at.
    const Vector2 to = target.at + Vector2{static_cast<float>(Uniform(-1.5, 1.5)), static_cast<float>(Uniform(-1.5, 1.5))} *
                                       target.reach;
    // Eight moves over nine parts of the hold: with 0.9 seconds they come every 0.1 up to 0.8, and
    // the release follows at 0.9.
    const int steps = target.reach > 0 ? 8 : 0;
    // A finger when one is free, else the mouse's left button, which the touch controls also take.
    int finger = -1;
    // Each free finger is taken with a chance of 0.6, so with four free the mouse gets about 2.6
    // presses in 100 (0.4 to the fourth power).
    for (int i = 0; i < 4 && finger < 0; ++i)
        if (_touchFree[i] <= t && Chance(0.6)) finger = i;
    if (finger >= 0) {
        using eng::input::TouchPhase;
        // Blocks the finger until a little after its release, so two touches don't overlap on it.
        _touchFree[finger] = t + hold + 0.1;
        At(t, {Kind::Touch, finger, false, 0, target.at, TouchPhase::Began});
        for (int i = 1; i <= steps; ++i)
            At(t + hold * i / (steps + 1), {Kind::Touch, finger, false, 0, target.at + (to - target.at) * (float(i) / steps),
                                            TouchPhase::Moved});
        At(t + hold, {Kind::Touch, finger, false, 0, steps ? to : target.at, Chance(0.1) ? TouchPhase::Canceled : TouchPhase::Ended});
        return;
    }
    const int left = static_cast<int>(eng::input::MouseButton::Left);
    At(t, {Kind::MouseMove, 0, false, 0, target.at});
    At(t, {Kind::MouseButton, left, true});
    for (int i = 1; i <= steps; ++i)
        At(t + hold * i / (steps + 1), {Kind::MouseMove, 0, false, 0, target.at + (to - target.at) * (float(i) / steps)});
    At(t + hold, {Kind::MouseButton, left, false});
}

void Monkey::DragCamera(double t) {
    // The desktop camera: right button held while the mouse moves, or a bare move.
    const bool held = Chance(0.7);
    const int right = static_cast<int>(eng::input::MouseButton::Right);
    const double len = Uniform(0.2, 1.5);
    // Movement per step, at 30 steps a second: 25 sideways for one second adds up to about 750.
    const Vector2 rate{static_cast<float>(Uniform(-25, 25)), static_cast<float>(Uniform(-10, 10))};
    if (held) At(t, {Kind::MouseButton, right, true});
    for (double s = 0; s < len; s += 1.0 / 30) At(t + s, {Kind::MouseDelta, 0, false, 0, rate});
    if (held) At(t + len, {Kind::MouseButton, right, false});
}

void Monkey::PlayGamepad(double t) {
    if (!_padConnected || Chance(0.03)) {
        // Now and then the pad goes away mid-play and comes back.
        _padConnected = !_padConnected || Chance(0.5);
        At(t, {Kind::PadConnect, 0, _padConnected});
        if (!_padConnected) return;
    }
    if (_sticks.empty() || Chance(0.3)) {
        if (_padButtons.empty()) return;
        auto b = static_cast<int>(_padButtons[static_cast<size_t>(Pick(static_cast<int>(_padButtons.size())))]);
        const double hold = Uniform(0.05, 1.0);
        At(t, {Kind::PadButton, b, true});
        At(t + hold, {Kind::PadButton, b, false});
        return;
    }
    const int stick = _sticks[static_cast<size_t>(Pick(static_cast<int>(_sticks.size())))];
    // Stick 0 uses axes 0 and 1, the other 2 and 3. Play casts these numbers to GamepadAxis, so
    // the order of that enum matters.
    const int ax = stick == 0 ? 0 : 2;
    const double hold = Uniform(0.3, 3.0);
    // Now and then past the edge, as a worn stick reads.
    const float lim = Chance(0.1) ? 1.2f : 1.0f;
    At(t, {Kind::PadAxis, ax, false, static_cast<float>(Uniform(-lim, lim))});
    At(t, {Kind::PadAxis, ax + 1, false, static_cast<float>(Uniform(-lim, lim))});
    // Both axes go back to 0, or the stick would stay pushed after the hold.
    At(t + hold, {Kind::PadAxis, ax, false, 0});
    At(t + hold, {Kind::PadAxis, ax + 1, false, 0});
}

void Monkey::Scroll(double t) {
    const int notches = 1 + Pick(3);
    const float dir = Chance(0.5) ? 1.0f : -1.0f;
    for (int i = 0; i < notches; ++i) At(t + i * 0.05, {Kind::Scroll, 0, false, 0, {0, dir}});
}
