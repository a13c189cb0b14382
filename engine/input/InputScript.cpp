/*
 * Turns a JSON list of timed events into entries sorted by time and feeds them to the device
 * functions as game time advances. Loading parses the whole list into a local vector and replaces
 * the held script only when every entry is good. Ticking moves a cursor forward through the sorted
 * list, so an entry plays once per load. Both work on one static script, and parse errors travel
 * as exceptions until the loader turns them into error text.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/input/Devices.h"

namespace eng::input {

namespace {

enum class Kind : uint8_t { Key, Mouse, MouseDelta, Scroll, MouseButton, Gamepad, GamepadButton, GamepadAxis, Touch };

// One parsed event. The kind decides which fields count: code is an index into the matching enum,
// v a position, delta or scroll, id the touch id, and down doubles as "connected" for a gamepad.
struct Entry {
    double t = 0;
    Kind kind = Kind::Key;
    int code = 0;
    bool down = false;
    float value = 0;
    int id = 0;
    Vector2 v{0, 0};
};

struct Script {
    std::vector<Entry> entries;
    // Index of the first entry not yet played. It never exceeds the size of entries, which are
    // sorted by t.
    size_t next = 0;
};
Script& S() {
    static Script s;
    return s;
}

// Carries only the reason; LoadJson puts the label and the entry index in front of it.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The key must already be known to exist, because a const JSON object must not be indexed with a
// missing key. Parse checks this before each call.
Vector2 Vec(const Json& j, const char* key) {
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !IsFloatNumber(v[0]) || !IsFloatNumber(v[1]))
        throw Bad(std::string("\"") + key + "\" must be [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

bool Down(const Json& j) {
    if (!j.contains("down") || !j["down"].is_boolean()) throw Bad("\"down\" must be true or false");
    return j["down"].get<bool>();
}

// Returns the position of the name in the table, e.g. "middle" in kMouseButtons gives 2. Play
// casts that position to a device enum, so the order of each table must match its enum. The key
// must be present.
template <size_t N>
int Pick(const Json& j, const char* key, const char* const (&names)[N]) {
    if (!j[key].is_string()) throw Bad(std::string("\"") + key + "\" must be a name");
    std::string s = j[key].get<std::string>();
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) return static_cast<int>(i);
    throw Bad(std::string("unknown ") + key + " '" + s + "'");
}

constexpr const char* kMouseButtons[] = {"left", "right", "middle"};
constexpr const char* kPadButtons[] = {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder",
                                       "rightShoulder", "leftStickPress", "rightStickPress", "start", "select",
                                       "dpadUp", "dpadDown", "dpadLeft", "dpadRight"};
constexpr const char* kPadAxes[] = {"leftX", "leftY", "rightX", "rightY", "leftTrigger", "rightTrigger"};
// "none" only holds slot 0, so that "began" lands on 1; Parse rejects it as a script phase.
constexpr const char* kPhases[] = {"none", "began", "moved", "stationary", "ended", "canceled"};

Entry Parse(const Json& j) {
    if (!j.is_object()) throw Bad("an entry is an object");
    if (!j.contains("t") || !j["t"].is_number()) throw Bad("\"t\" (game seconds) is missing");
    Entry e;
    e.t = j["t"].get<double>();
    // Written as a negated test so that NaN, which fails every comparison, is refused too and
    // can't upset the sort.
    if (!(e.t >= 0)) throw Bad("\"t\" must not be negative");
    int kinds = 0;
    for (const char* k : {"key", "mouse", "mouseDelta", "scroll", "mouseButton", "gamepad", "gamepadButton",
                          "gamepadAxis", "touch"})
        kinds += j.contains(k) ? 1 : 0;
    // The chain below takes the first kind it finds, so without this count an entry holding both
    // "key" and "mouse" would silently lose its mouse event.
    if (kinds != 1) throw Bad(kinds == 0 ? "no event in the entry" : "more than one event in the entry");
    if (j.contains("key")) {
        if (!j["key"].is_string()) throw Bad("\"key\" must be a key name");
        Key k = KeyFromName(j["key"].get<std::string>());
        if (k == Key::None) throw Bad("unknown key '" + j["key"].get<std::string>() + "'");
        e.kind = Kind::Key;
        e.code = static_cast<int>(k);
        e.down = Down(j);
    } else if (j.contains("mouse")) {
        e.kind = Kind::Mouse;
        e.v = Vec(j, "mouse");
    } else if (j.contains("mouseDelta")) {
        e.kind = Kind::MouseDelta;
        e.v = Vec(j, "mouseDelta");
    } else if (j.contains("scroll")) {
        e.kind = Kind::Scroll;
        e.v = Vec(j, "scroll");
    } else if (j.contains("mouseButton")) {
        e.kind = Kind::MouseButton;
        e.code = Pick(j, "mouseButton", kMouseButtons);
        e.down = Down(j);
    } else if (j.contains("gamepad")) {
        if (!j["gamepad"].is_boolean()) throw Bad("\"gamepad\" must be true (connected) or false");
        e.kind = Kind::Gamepad;
        e.down = j["gamepad"].get<bool>();
    } else if (j.contains("gamepadButton")) {
        e.kind = Kind::GamepadButton;
        e.code = Pick(j, "gamepadButton", kPadButtons);
        e.down = Down(j);
    } else if (j.contains("gamepadAxis")) {
        e.kind = Kind::GamepadAxis;
        e.code = Pick(j, "gamepadAxis", kPadAxes);
        if (!j.contains("value") || !IsFloatNumber(j["value"])) throw Bad("\"value\" must be a number");
        e.value = j["value"].get<float>();
    } else {
        // Exactly one kind was counted and the other eight are ruled out, so this branch can only
        // be a touch.
        if (!j["touch"].is_number_integer()) throw Bad("\"touch\" must be a touch id (integer)");
        e.kind = Kind::Touch;
        e.id = j["touch"].get<int>();
        if (!j.contains("phase")) throw Bad("\"phase\" is missing");
        e.code = Pick(j, "phase", kPhases);
        if (e.code == 0) throw Bad("a touch phase is began, moved, stationary, ended or canceled");
        if (!j.contains("position")) throw Bad("\"position\" is missing");
        e.v = Vec(j, "position");
    }
    return e;
}

// Hands one entry to the device layer. The casts rely on Parse having stored a valid code for the
// kind.
void Play(const Entry& e) {
    switch (e.kind) {
        case Kind::Key: PressKey(static_cast<Key>(e.code), e.down); break;
        case Kind::Mouse: MoveMouse(e.v); break;
        case Kind::MouseDelta: MoveMouseBy(e.v); break;
        case Kind::Scroll: ScrollMouse(e.v); break;
        case Kind::MouseButton: PressMouse(static_cast<MouseButton>(e.code), e.down); break;
        case Kind::Gamepad: ConnectGamepad(e.down); break;
        case Kind::GamepadButton: PressGamepad(static_cast<GamepadButton>(e.code), e.down); break;
        case Kind::GamepadAxis: SetGamepadAxis(static_cast<GamepadAxis>(e.code), e.value); break;
        case Kind::Touch: eng::input::Touch(e.id, static_cast<TouchPhase>(e.code), e.v); break;
    }
}

}  // namespace

// Returns false and leaves the previous script and its cursor untouched when anything is wrong. An
// empty list is valid and simply replaces the old script with nothing to play.
bool InputScript::LoadJson(const Json& j, const std::string& label, std::string& error) {
    const Json* list = &j;
    if (j.is_object() && j.contains("events")) list = &j["events"];
    // An object without "events" ends up here as well, since list then still points at the object
    // itself.
    if (!list->is_array()) {
        error = "Input script " + label + ": expected an array of timed events (or {\"events\": [...]})";
        return false;
    }
    std::vector<Entry> entries;
    entries.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        try {
            entries.push_back(Parse((*list)[i]));
        } catch (const std::exception& e) {
            error = "Input script " + label + ": entry " + std::to_string(i) + ": " + e.what();
            return false;
        }
    }
    // Written order breaks ties, so a press and release at one time stay in that order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.t < b.t; });
    S().entries = std::move(entries);
    // Playback restarts at the earliest entry. Entries whose time has already passed all play at
    // the next Tick, in order.
    S().next = 0;
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Input script " + path + ": cannot open the file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions switched off, bad text yields a discarded value, which is tested next,
    // instead of a throw.
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) {
        error = "Input script " + path + ": not valid JSON";
        return false;
    }
    return LoadJson(j, path, error);
}

void InputScript::Clear() {
    S().entries.clear();
    S().next = 0;
}

size_t InputScript::Pending() { return S().entries.size() - S().next; }

// Plays every due entry in one call, so a long frame catches up in order. The 1e-9 slack absorbs
// rounding in summed time: ten steps of 0.1 add up to just under 1, and an event at t = 1 would
// otherwise wait another step.
void InputScript::Tick(double gameTime) {
    Script& s = S();
    while (s.next < s.entries.size() && s.entries[s.next].t <= gameTime + 1e-9) Play(s.entries[s.next++]);
}

}  // namespace eng::input
