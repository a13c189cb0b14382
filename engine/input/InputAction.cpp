/*
 * Turns textual input bindings into action phases and callbacks. AddEntry parses each binding into
 * a resolved entry, both for bindings added in code and for those FromJson reads, so the two
 * routes share their checks. Once an action is enabled, Update evaluates its entries, keeps the
 * strongest sample and lets UpdateDefault or UpdateTap drive Start, Perform and Cancel. Callbacks
 * run inside those steps and may disable the action, which is why the phase is tested again after
 * they return. Maps and assets own the actions and pass enabling and disabling down to them.
 */
#include "engine/input/InputAction.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace eng::input {

namespace {

constexpr float kPressPoint = 0.5f;
// This works out at 0.375: a trigger that pressed at 0.5 and sags to 0.4 still counts as held.
constexpr float kReleasePoint = kPressPoint * 0.75f;  // hysteresis so a noisy trigger can't chatter

std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// "Name(a=1,b=2),Other" -> [(Name, {a:1, b:2}), (Other, {})]
struct Call {
    std::string name;
    std::map<std::string, std::string> params;
};
// Scans left to right, one call per turn of the loop. Empty text gives an empty list, and
// malformed parameters throw InputMapError quoting the whole text.
std::vector<Call> ParseCalls(std::string_view text) {
    std::vector<Call> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('(', i), comma = text.find(',', i);
        Call c;
        // The next name has parameters only if its '(' comes before the next comma. In "A,B(x=1)"
        // the comma is at 1 and the parenthesis at 3, so A is taken as a plain name first.
        if (open != std::string_view::npos && (comma == std::string_view::npos || open < comma)) {
            size_t close = text.find(')', open);
            if (close == std::string_view::npos) throw InputMapError("missing ')' in '" + std::string(text) + "'");
            c.name = Trim(text.substr(i, open - i));
            std::string_view args = text.substr(open + 1, close - open - 1);
            size_t j = 0;
            while (j < args.size()) {
                size_t end = args.find(',', j);
                std::string_view kv = args.substr(j, end == std::string_view::npos ? std::string_view::npos : end - j);
                size_t eq = kv.find('=');
                if (eq == std::string_view::npos) throw InputMapError("parameter without '=' in '" + std::string(text) + "'");
                // When a key is repeated, the last value wins.
                c.params[Trim(kv.substr(0, eq))] = Trim(kv.substr(eq + 1));
                if (end == std::string_view::npos) break;
                j = end + 1;
            }
            i = close + 1;
            while (i < text.size() && (text[i] == ',' || std::isspace(static_cast<unsigned char>(text[i])))) ++i;
        } else {
            c.name = Trim(text.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i));
            i = comma == std::string_view::npos ? text.size() : comma + 1;
        }
        // Empty segments, such as the middle of "Invert,,Invert", add nothing.
        if (!c.name.empty()) out.push_back(std::move(c));
    }
    return out;
}

// The fallback applies only when the key is absent; a value that is present but malformed throws.
// "true" and "false" become 1 and 0, so flags such as invertX can use the same path.
float Number(const Call& c, const std::string& key, float fallback) {
    auto it = c.params.find(key);
    if (it == c.params.end()) return fallback;
    const std::string& s = it->second;
    if (s == "true") return 1;
    if (s == "false") return 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // The whole string must be consumed, so "0.5s" and an empty value are refused, as are
    // infinities and NaN, which strtof itself accepts.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v))
        throw InputMapError("parameter " + key + " of " + c.name + " is not a number: '" + s + "'");
    return v;
}

// Turns a misspelt parameter into an error; otherwise Number would quietly use its fallback. An
// empty list means the call takes no parameters.
void CheckParams(const Call& c, std::initializer_list<const char*> known) {
    for (auto& [k, v] : c.params) {
        bool ok = false;
        for (const char* n : known) ok |= k == n;
        if (!ok) throw InputMapError("unknown parameter '" + k + "' of " + c.name);
    }
}

// Processors run in list order, and the order matters: 0.8 through Scale 2 and then Clamp 0 to 1
// gives 1, while the reverse gives 1.6.
Vector2 Process(Vector2 v, bool isVector, const std::vector<InputProcessor>& ps) {
    for (const InputProcessor& p : ps) {
        switch (p.kind) {
            case InputProcessor::Kind::Scale: v *= p.a; break;
            case InputProcessor::Kind::ScaleVector2: v = {v.x * p.a, v.y * p.b}; break;
            case InputProcessor::Kind::Invert: v = -v; break;
            case InputProcessor::Kind::InvertVector2:
                if (p.a != 0) v.x = -v.x;
                if (p.b != 0) v.y = -v.y;
                break;
            case InputProcessor::Kind::NormalizeVector2: v = Normalized(v); break;
            case InputProcessor::Kind::Clamp: v.x = std::clamp(v.x, p.a, p.b); break;
        }
    }
    // A scalar lives in x alone. Clearing y keeps later whole-vector comparisons with _lastValue
    // from seeing a change that isn't there.
    if (!isVector) v.y = 0;
    return v;
}

// Magnitude has no sign, so an axis at -1 is as strongly actuated as one at 1.
float MagnitudeOf(Vector2 v, bool isVector) { return isVector ? glm::length(v) : std::fabs(v.x); }

InputActionType ParseType(const std::string& s) {
    if (s == "Value") return InputActionType::Value;
    if (s == "Button") return InputActionType::Button;
    if (s == "PassThrough") return InputActionType::PassThrough;
    throw InputMapError("unknown action type '" + s + "'");
}

}  // namespace

// Missing Scale and ScaleVector2 factors default to 1 and change nothing, while InvertVector2
// flips both axes unless told otherwise. Both Clamp bounds default to 0.
std::vector<InputProcessor> ParseProcessors(std::string_view text) {
    std::vector<InputProcessor> out;
    for (const Call& c : ParseCalls(text)) {
        InputProcessor p{InputProcessor::Kind::Scale};
        if (c.name == "Scale") {
            CheckParams(c, {"factor"});
            p = {InputProcessor::Kind::Scale, Number(c, "factor", 1)};
        } else if (c.name == "ScaleVector2") {
            CheckParams(c, {"x", "y"});
            p = {InputProcessor::Kind::ScaleVector2, Number(c, "x", 1), Number(c, "y", 1)};
        } else if (c.name == "Invert") {
            CheckParams(c, {});
            p = {InputProcessor::Kind::Invert};
        } else if (c.name == "InvertVector2") {
            CheckParams(c, {"invertX", "invertY"});
            p = {InputProcessor::Kind::InvertVector2, Number(c, "invertX", 1), Number(c, "invertY", 1)};
        } else if (c.name == "NormalizeVector2") {
            CheckParams(c, {});
            p = {InputProcessor::Kind::NormalizeVector2};
        } else if (c.name == "Clamp") {
            CheckParams(c, {"min", "max"});
            p = {InputProcessor::Kind::Clamp, Number(c, "min", 0), Number(c, "max", 0)};
            // std::clamp is undefined when the lower bound exceeds the upper, so such a pair has
            // to be stopped here, before Process uses it.
            if (p.a > p.b) throw InputMapError(fmt::format("Clamp min {} is above max {}", p.a, p.b));
        } else {
            throw InputMapError("unknown processor '" + c.name + "'");
        }
        out.push_back(p);
    }
    return out;
}

// Empty text returns a default InputInteraction; the loop body runs at most once because of the
// size check.
InputInteraction ParseInteractions(std::string_view text) {
    InputInteraction out;
    auto calls = ParseCalls(text);
    if (calls.size() > 1) throw InputMapError("only one interaction per binding: '" + std::string(text) + "'");
    for (const Call& c : calls) {
        if (c.name != "Tap") throw InputMapError("unknown interaction '" + c.name + "'");
        CheckParams(c, {"duration", "pressPoint"});
        out.kind = InputInteraction::Kind::Tap;
        out.duration = Number(c, "duration", 0.2f);
        out.pressPoint = Number(c, "pressPoint", kPressPoint);
        // A pressPoint of 0 would be met by every magnitude and the release test could never
        // succeed, so the tap would stay pressed for good.
        if (out.duration <= 0 || out.pressPoint <= 0) throw InputMapError("Tap needs a positive duration and pressPoint");
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

InputAction::InputAction(std::string name, InputActionType type, std::string expectedControlType,
                         bool initialStateCheck)
    : _name(std::move(name)),
      _type(type),
      _expectedControlType(std::move(expectedControlType)),
      _initialStateCheck(initialStateCheck) {
    _resolved.reserve(4);
}

// InputSystem is handed a raw pointer to this action, so it must be withdrawn before the memory
// goes. This also runs for actions that were never enabled, and no canceled callback is raised.
InputAction::~InputAction() { InputSystem::Unregister(this); }

void InputAction::AddBinding(const std::string& path, const std::string& interactions, const std::string& processors) {
    InputBinding b;
    b.path = path;
    b.interactions = interactions;
    b.processors = processors;
    b.action = _name;
    AddEntry(b, "binding '" + path + "'");
}

// The composite goes in first because AddEntry attaches each part to the most recently opened
// composite.
void InputAction::AddComposite(const std::string& composite,
                               const std::vector<std::pair<std::string, std::string>>& parts,
                               const std::string& processors) {
    InputBinding c;
    c.path = composite;
    c.processors = processors;
    c.isComposite = true;
    c.action = _name;
    AddEntry(c, "composite '" + composite + "'");
    for (auto& [role, path] : parts) {
        InputBinding p;
        p.name = role;
        p.path = path;
        p.isPartOfComposite = true;
        p.action = _name;
        AddEntry(p, "part '" + role + "'");
    }
}

// Parts are stored inside their composite's resolved entry, so _bindingEntries can be longer than
// _resolved and their indexes don't correspond. The description is recorded only after everything
// has parsed.
void InputAction::AddEntry(const InputBinding& b, const std::string& where) {
    auto fail = [&](const std::string& why) { throw InputMapError(where + ": " + why); };
    try {
        if (b.isPartOfComposite) {
            if (_openComposite < 0) fail("a composite part without a composite before it");
            Resolved& c = _resolved[static_cast<size_t>(_openComposite)];
            // The position in these arrays becomes the role number that Evaluate uses as an index:
            // up 0, down 1, left 2, right 3, or negative 0 and positive 1. Reordering them would
            // swap directions.
            static const char* const k2D[] = {"up", "down", "left", "right"};
            static const char* const k1D[] = {"negative", "positive"};
            int role = -1;
            if (c.composite == Resolved::Composite::Vector2D) {
                for (int i = 0; i < 4; ++i)
                    if (b.name == k2D[i]) role = i;
            } else {
                for (int i = 0; i < 2; ++i)
                    if (b.name == k1D[i]) role = i;
            }
            if (role < 0) fail("unknown composite part '" + b.name + "'");
            Part p;
            p.role = role;
            std::string err;
            if (!ParseControlPath(b.path, p.path, err)) fail(err);
            p.processors = ParseProcessors(b.processors);
            if (!b.interactions.empty()) fail("interactions go on the composite, not on its parts");
            c.parts.push_back(std::move(p));
        } else {
            Resolved r;
            r.processors = ParseProcessors(b.processors);
            r.interaction = ParseInteractions(b.interactions);
            if (b.isComposite) {
                std::string path = b.path;
                // "2DVector(mode=1)" gives the name "2DVector"; without a parenthesis, find
                // returns npos and substr keeps the whole path.
                std::string name = path.substr(0, path.find('('));
                std::vector<Call> params;
                if (path.find('(') != std::string::npos) params = ParseCalls(path);
                if (name == "2DVector" || name == "Dpad") {
                    r.composite = Resolved::Composite::Vector2D;
                    if (!params.empty()) {
                        CheckParams(params[0], {"mode"});
                        // Evaluate gives the modes their meaning: 0 makes the parts on or off and
                        // normalises the result, 1 makes them on or off only, and 2 keeps their
                        // analog strength.
                        const float mode = Number(params[0], "mode", 0);
                        if (mode != 0 && mode != 1 && mode != 2) fail("mode is 0, 1 or 2");  // before the cast
                        r.mode = static_cast<int>(mode);
                    }
                } else if (name == "1DAxis" || name == "Axis") {
                    r.composite = Resolved::Composite::Axis1D;
                    if (!params.empty()) CheckParams(params[0], {});
                } else {
                    fail("unknown composite '" + name + "'");
                }
                _resolved.push_back(std::move(r));
                // An index is kept, not a pointer, because a later push_back may move the elements
                // of _resolved.
                _openComposite = static_cast<int>(_resolved.size()) - 1;
            } else {
                std::string err;
                if (!ParseControlPath(b.path, r.path, err)) fail(err);
                _resolved.push_back(std::move(r));
                // A plain binding closes the composite, so a part that comes after it is rejected.
                _openComposite = -1;
            }
        }
    } catch (const InputMapError& e) {
        std::string msg = e.what();
        // Errors made by fail already start with the location, while those from the parsers don't,
        // so the prefix is added only where it is absent.
        if (msg.rfind(where, 0) != 0) throw InputMapError(where + ": " + msg);
        throw;
    }
    _bindingEntries.push_back(b);
}

// Reads the controls for one entry and changes no action state, so Update can call it twice for a
// Tap entry. Without processors a plain binding keeps the magnitude ReadControl gave; with them it
// is recomputed from the processed value.
ControlSample InputAction::Evaluate(const Resolved& r) const {
    if (r.composite == Resolved::Composite::None) {
        ControlSample s = ReadControl(r.path);
        bool vec = r.path.Kind() == ControlKind::Vector2;
        if (!r.processors.empty()) {
            s.value = Process(s.value, vec, r.processors);
            s.magnitude = MagnitudeOf(s.value, vec);
        }
        return s;
    }
    // Each role takes its most actuated part; the composite's source is its strongest part.
    float role[4] = {0, 0, 0, 0};
    ControlSample out;
    // Starting below zero lets the first part supply a source even when nothing is actuated.
    float strongest = -1;
    for (const Part& p : r.parts) {
        ControlSample s = ReadControl(p.path);
        float m = s.magnitude;
        if (!p.processors.empty()) m = MagnitudeOf(Process(s.value, false, p.processors), false);
        // In modes 0 and 1 a part at 0.6 counts as 1 and one at 0.4 as 0.
        if (r.composite == Resolved::Composite::Vector2D && r.mode != 2) m = m >= kPressPoint ? 1.0f : 0.0f;
        // Taking the maximum keeps two keys bound to the same direction from adding up to 2.
        role[p.role] = std::max(role[p.role], m);
        out.pressedThisFrame |= s.pressedThisFrame;
        out.releasedThisFrame |= s.releasedThisFrame;
        if (m > strongest) {
            strongest = m;
            out.source = s.source;
        }
    }
    bool vec = r.composite == Resolved::Composite::Vector2D;
    if (vec) {
        // Up and right held together give (1, 1), which mode 0 shortens to about (0.71, 0.71) so
        // diagonals are no stronger than straight directions. Opposite parts at equal strength
        // cancel out.
        out.value = {role[3] - role[2], role[0] - role[1]};
        if (r.mode == 0) out.value = Normalized(out.value);
    } else {
        // Axis parts are not rounded to on or off: negative at 0.3 against positive at 1 gives
        // 0.7.
        out.value = {role[1] - role[0], 0};
    }
    out.value = Process(out.value, vec, r.processors);
    out.magnitude = MagnitudeOf(out.value, vec);
    return out;
}

// The phase is passed in by the caller, and the start time is the one Start last stored, so a
// performed or canceled callback can work out how long the control was held.
void InputAction::Raise(const Event<const CallbackContext&>& e, InputActionPhase phase, const ControlSample& s,
                        bool tap) {
    CallbackContext c;
    c.action = this;
    c.phase = phase;
    c.time = Time::UnscaledTime();
    c.startTime = _startTime;
    c.control = s.source;
    c.value = s.value;
    c.tap = tap;
    e.Raise(c);
}

// Does nothing unless the action is waiting, so Perform can call it every time without raising
// started again during a continuing hold.
void InputAction::Start(const ControlSample& s) {
    if (_phase != InputActionPhase::Waiting) return;
    _phase = InputActionPhase::Started;
    _startTime = Time::UnscaledTime();
    Raise(started, InputActionPhase::Started, s, false);
}

// From Waiting this raises started and then performed with the same sample. With backToWaiting the
// action is ready to start again at once, as PassThrough and Tap need.
void InputAction::Perform(const ControlSample& s, bool backToWaiting, bool tap) {
    if (_phase == InputActionPhase::Disabled) return;
    Start(s);
    if (_phase == InputActionPhase::Disabled) return;  // a started-callback disabled us
    _phase = InputActionPhase::Performed;
    // Stamped before the callbacks run, so WasPerformedThisFrame is already true inside them.
    _performedFrame = Time::FrameCount();
    Raise(performed, InputActionPhase::Performed, s, tap);
    // The phase is tested again because a performed callback may have disabled the action, and
    // that must not be overwritten with Waiting.
    if (backToWaiting && _phase == InputActionPhase::Performed) _phase = InputActionPhase::Waiting;
}

// Idle or disabled actions are left alone, so callers may use this without checking first.
// Canceled lasts only for the callback, and an action disabled by that callback stays disabled.
void InputAction::Cancel(const ControlSample& s) {
    if (_phase != InputActionPhase::Started && _phase != InputActionPhase::Performed) return;
    _phase = InputActionPhase::Canceled;
    Raise(canceled, InputActionPhase::Canceled, s, false);
    if (_phase == InputActionPhase::Canceled) _phase = InputActionPhase::Waiting;
}

// Drives the phase from the strongest binding without an interaction. quickTap reports a press
// edge whose magnitude is already below the press point.
void InputAction::UpdateDefault(const ControlSample& s, bool quickTap) {
    switch (_type) {
        case InputActionType::Button:
            if (!_defaultPressed && (s.magnitude >= kPressPoint || quickTap)) {
                _defaultPressed = true;
                Perform(s, false, false);
            }
            // Not an else branch: a quick tap with magnitude 0 performs above and cancels here
            // within the same update.
            if (_defaultPressed && s.magnitude < kReleasePoint) {
                _defaultPressed = false;
                Cancel(s);
            }
            break;
        case InputActionType::Value:
            if (s.magnitude > 0) {
                // Value performs on first actuation and again whenever the value differs, so a
                // stick held perfectly still raises nothing.
                if (_phase == InputActionPhase::Waiting || s.value != _lastValue) Perform(s, false, false);
            } else {
                Cancel(s);
            }
            _lastValue = s.value;
            break;
        case InputActionType::PassThrough:
            // PassThrough never cancels. Every change performs, including the return to zero, and
            // each one raises started as well because the phase goes back to Waiting.
            if (s.value != _lastValue) Perform(s, true, false);
            _lastValue = s.value;
            break;
    }
}

// With a duration of 0.2, a press at 10.00 raises started, and a release seen at 10.15 raises
// performed. If the control is still held at an update at 10.25, the tap is canceled and the later
// release performs nothing.
void InputAction::UpdateTap(Resolved& r, const ControlSample& s, double now) {
    const InputInteraction& in = r.interaction;
    bool quick = s.pressedThisFrame && s.magnitude < in.pressPoint;
    if (!r.pressed && (s.magnitude >= in.pressPoint || quick)) {
        r.pressed = true;
        r.timedOut = false;
        r.pressTime = now;
        Start(s);
        // A normal press ends here and waits for a later update, while a quick one carries on so
        // that its release can be handled in the same update.
        if (!quick) return;
    }
    if (!r.pressed) return;
    // The release threshold follows this binding's own press point: 0.5 releases below 0.375.
    if (s.magnitude < in.pressPoint * 0.75f) {
        r.pressed = false;
        // The small slack keeps rounding in the time subtraction from rejecting a tap that lasts
        // exactly the duration.
        if (!r.timedOut && now - r.pressTime <= in.duration + 1e-6) Perform(s, true, true);
        return;
    }
    if (!r.timedOut && now - r.pressTime > in.duration + 1e-6) {
        // pressed stays true after the time-out, so the same hold can't begin another tap until
        // the control drops below the release threshold.
        r.timedOut = true;
        Cancel(s);
    }
}

void InputAction::Update() {
    if (_phase == InputActionPhase::Disabled) return;
    uint64_t frame = Time::FrameCount();
    double now = Time::UnscaledTime();
    // Has to be read before _value is replaced below, since IsPressed works from _value.
    bool wasPressed = IsPressed();

    // best feeds _value and the pressed queries, while defaults alone drives the phase through
    // UpdateDefault. Without the split, a Tap binding would also perform as an ordinary press.
    ControlSample best;       // every binding
    ControlSample defaults;   // bindings without an interaction
    bool anyBest = false, anyDefault = false, quickTap = false;
    for (Resolved& r : _resolved) {
        ControlSample s = Evaluate(r);
        // The strict comparison gives ties to the earlier binding. The flag lets the first sample
        // in even at magnitude 0.
        if (!anyBest || s.magnitude > best.magnitude) best = s, anyBest = true;
        if (r.interaction.kind == InputInteraction::Kind::None) {
            if (!anyDefault || s.magnitude > defaults.magnitude) defaults = s, anyDefault = true;
            quickTap |= s.pressedThisFrame && s.magnitude < kPressPoint;
        }
    }
    _value = best;
    // A Value action held at (0.6, 0) on Enable stays silent until it reads something else, and a
    // Button until it falls below 0.375. Only the callbacks are held back: _value is already
    // updated, so IsPressed reports the hold.
    if (_ignoreUntilChange) {
        // Held when enabled without an initial state check: wait for it to change first.
        if (_type == InputActionType::Button ? defaults.magnitude < kReleasePoint : defaults.value != _lastValue)
            _ignoreUntilChange = false;
        else
            anyDefault = false;
        if (_type == InputActionType::Button) _lastValue = defaults.value;
    }
    if (anyDefault) UpdateDefault(defaults, quickTap);
    for (Resolved& r : _resolved) {
        // A callback from the default path or an earlier Tap entry may have disabled the action,
        // so this is tested before each entry.
        if (_phase == InputActionPhase::Disabled) return;
        if (r.interaction.kind == InputInteraction::Kind::Tap) UpdateTap(r, Evaluate(r), now);
    }

    bool isPressed = IsPressed();
    // A quick tap may never make IsPressed true, so it sets both frame stamps directly.
    if ((isPressed && !wasPressed) || quickTap) _pressedFrame = frame;
    if ((!isPressed && wasPressed) || (quickTap && !isPressed)) _releasedFrame = frame;
}

// Clears what the last enabled period left behind, then registers once the state is ready. An
// action that is already enabled is left untouched.
void InputAction::Enable() {
    if (_phase != InputActionPhase::Disabled) return;
    _phase = InputActionPhase::Waiting;
    _defaultPressed = false;
    _lastValue = {0, 0};
    _ignoreUntilChange = false;
    for (Resolved& r : _resolved) r.pressed = r.timedOut = false;
    // Without an initial state check, a control already held must not fire at once, so its present
    // value is kept for Update to compare with. Tap bindings are left out because they don't use
    // the default path.
    if (!_initialStateCheck && _type != InputActionType::PassThrough) {
        ControlSample s;
        bool any = false;
        for (Resolved& r : _resolved) {
            if (r.interaction.kind != InputInteraction::Kind::None) continue;
            ControlSample e = Evaluate(r);
            if (!any || e.magnitude > s.magnitude) s = e, any = true;
        }
        if (s.magnitude > 0) {
            _ignoreUntilChange = true;
            _lastValue = s.value;
        }
    }
    InputSystem::Register(this);
}

void InputAction::Disable() {
    if (_phase == InputActionPhase::Disabled) return;
    // Cancel comes first because it ignores a disabled action; in the other order listeners would
    // not hear that a running action ended. The last value is still in place for that callback.
    Cancel(_value);
    _phase = InputActionPhase::Disabled;
    _value = {};
    InputSystem::Unregister(this);
}

bool InputAction::IsPressed() const { return enabled() && _value.magnitude >= kPressPoint; }
// Comparing frame numbers makes these answers expire by themselves when the frame count moves on,
// so nothing has to reset them.
bool InputAction::WasPressedThisFrame() const { return _pressedFrame == Time::FrameCount(); }
bool InputAction::WasReleasedThisFrame() const { return _releasedFrame == Time::FrameCount(); }
bool InputAction::WasPerformedThisFrame() const { return _performedFrame == Time::FrameCount(); }

// ---------------------------------------------------------------------------------------------

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string expectedControlType,
                                       bool initialStateCheck) {
    if (FindAction(name)) throw InputMapError("action '" + name + "' is listed twice in map '" + _name + "'");
    // Each action has its own allocation, so the returned reference survives later additions to
    // the vector.
    _actions.push_back(std::make_unique<InputAction>(std::move(name), type, std::move(expectedControlType),
                                                     initialStateCheck));
    // This is a raw back pointer, so a map must keep its address once it has actions. Assets hold
    // their maps through unique_ptr for that reason.
    _actions.back()->_map = this;
    return *_actions.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (auto& a : _actions)
        if (a->name() == name) return a.get();
    return nullptr;
}

void InputActionMap::Enable() {
    for (auto& a : _actions) a->Enable();
}
void InputActionMap::Disable() {
    for (auto& a : _actions) a->Disable();
}
bool InputActionMap::enabled() const {
    for (auto& a : _actions)
        if (a->enabled()) return true;
    return false;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const {
    for (auto& m : _maps)
        if (m->name() == name) return m.get();
    return nullptr;
}

// "Player/Jump" looks only in map Player, with no fallback to other maps. A bare "Jump" returns
// the first match in map order.
InputAction* InputActionAsset::FindAction(std::string_view name) const {
    size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        InputActionMap* m = FindActionMap(name.substr(0, slash));
        return m ? m->FindAction(name.substr(slash + 1)) : nullptr;
    }
    for (auto& m : _maps)
        if (InputAction* a = m->FindAction(name)) return a;
    return nullptr;
}

// The pointers are borrowed from the asset and last only as long as their actions do.
std::vector<InputAction*> InputActionAsset::actions() const {
    std::vector<InputAction*> out;
    for (auto& m : _maps)
        for (auto& a : m->actions()) out.push_back(a.get());
    return out;
}

void InputActionAsset::Enable() {
    for (auto& m : _maps) m->Enable();
}
void InputActionAsset::Disable() {
    for (auto& m : _maps) m->Disable();
}

namespace {
// A missing optional key reads as an empty string, but a key that is present with another type,
// null included, is an error even when optional.
std::string Str(const Json& j, const char* key, const std::string& where, bool required) {
    if (!j.contains(key)) {
        if (required) throw InputMapError(where + ": missing \"" + key + "\"");
        return "";
    }
    if (!j[key].is_string()) throw InputMapError(where + ": \"" + key + "\" must be a string");
    return j[key].get<std::string>();
}
bool Flag(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) return false;
    if (!j[key].is_boolean()) throw InputMapError(where + ": \"" + key + "\" must be true or false");
    return j[key].get<bool>();
}
}  // namespace

// Each map's actions are created before its bindings, which refer to them by name. The first error
// throws, and the partly built asset is destroyed with it, so a caller gets a complete asset or
// none.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const Json& d, const std::string& label) {
    auto asset = std::make_unique<InputActionAsset>();
    if (!d.is_object()) throw InputMapError(label + ": the description must be a JSON object");
    asset->_name = Str(d, "name", label, false);
    if (!d.contains("maps") || !d["maps"].is_array()) throw InputMapError(label + ": missing \"maps\" array");
    for (size_t mi = 0; mi < d["maps"].size(); ++mi) {
        const Json& jm = d["maps"][mi];
        std::string mwhere = label + ": map " + std::to_string(mi);
        if (!jm.is_object()) throw InputMapError(mwhere + " must be an object");
        std::string mname = Str(jm, "name", mwhere, true);
        mwhere = label + ": map '" + mname + "'";
        if (asset->FindActionMap(mname)) throw InputMapError(mwhere + " is listed twice");
        auto map = std::make_unique<InputActionMap>(mname);
        // Stands in for an absent array. It is a named variable so that the two references below
        // have something that outlives them.
        const Json empty = Json::array();
        const Json& ja = jm.contains("actions") ? jm["actions"] : empty;
        const Json& jb = jm.contains("bindings") ? jm["bindings"] : empty;
        if (!ja.is_array() || !jb.is_array()) throw InputMapError(mwhere + ": \"actions\" and \"bindings\" are arrays");
        for (size_t ai = 0; ai < ja.size(); ++ai) {
            std::string where = mwhere + " action " + std::to_string(ai + 1);
            const Json& a = ja[ai];
            if (!a.is_object()) throw InputMapError(where + " must be an object");
            std::string name = Str(a, "name", where, true);
            where = mwhere + " action '" + name + "'";
            InputActionType type;
            try {
                type = ParseType(Str(a, "type", where, true));
            } catch (const InputMapError& e) {
                throw InputMapError(where + ": " + e.what());
            }
            try {
                map->AddAction(name, type, Str(a, "expectedControlType", where, false),
                               Flag(a, "initialStateCheck", where));
            } catch (const InputMapError& e) {
                throw InputMapError(mwhere + ": " + e.what());
            }
        }
        InputAction* open = nullptr;  // the action of the composite whose parts follow
        for (size_t bi = 0; bi < jb.size(); ++bi) {
            std::string where = mwhere + " binding " + std::to_string(bi + 1);
            const Json& jbind = jb[bi];
            if (!jbind.is_object()) throw InputMapError(where + " must be an object");
            InputBinding b;
            b.name = Str(jbind, "name", where, false);
            b.path = Str(jbind, "path", where, true);
            b.interactions = Str(jbind, "interactions", where, false);
            b.processors = Str(jbind, "processors", where, false);
            b.groups = Str(jbind, "groups", where, false);
            b.action = Str(jbind, "action", where, true);
            b.isComposite = Flag(jbind, "isComposite", where);
            b.isPartOfComposite = Flag(jbind, "isPartOfComposite", where);
            where += " (" + b.path + ")";
            InputAction* act = map->FindAction(b.action);
            if (!act) throw InputMapError(where + ": no action '" + b.action + "'");
            // AddEntry sees only its own action's entries, so it can't notice another action's
            // binding in between. For a Move composite, a Jump binding and then a Move part, open
            // is already null here and the part is refused.
            if (b.isPartOfComposite && act != open)
                throw InputMapError(where + ": a composite part must follow a composite of its action");
            try {
                act->AddEntry(b, "binding");
            } catch (const InputMapError& e) {
                std::string msg = e.what();
                // AddEntry's messages start with the word passed as its location. Cutting that
                // word off leaves ": reason", which joins onto the fuller location built here.
                throw InputMapError(where + msg.substr(std::string("binding").size()));
            }
            // A part changes nothing here, so any number of parts can follow one composite.
            if (b.isComposite) open = act;
            else if (!b.isPartOfComposite) open = nullptr;
        }
        asset->_maps.push_back(std::move(map));
    }
    return asset;
}

// Parsed JSON is cached by path for the whole run, so later edits to the file are not picked up.
// Each call still builds a new asset, which keeps action state and callbacks separate between
// callers.
std::unique_ptr<InputActionAsset> InputActionAsset::FromFile(const std::string& path) {
    static std::map<std::string, Json> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw InputMapError(path + ": cannot open the input map description");
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions turned off, the parser returns a discarded value on bad syntax, which
        // becomes an InputMapError naming the path.
        Json j = Json::parse(ss.str(), nullptr, false);
        if (j.is_discarded()) throw InputMapError(path + ": not valid JSON");
        // A description that fails here never enters the cache, so a later call reads the file
        // again.
        auto asset = FromJson(j, path);  // validate before caching
        it = cache.emplace(path, std::move(j)).first;
        return asset;
    }
    return FromJson(it->second, path);
}

}  // namespace eng::input
