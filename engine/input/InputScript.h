#pragma once
// Timed device events for scripted runs (--input-script) and tests: a JSON array (or
// {"events": [...]}) of entries, each with "t" (game seconds) and one event:
//   {"t": 0.5, "key": "w", "down": true}
//   {"t": 1, "mouse": [x, y]}  {"t": 1, "mouseDelta": [dx, dy]}  {"t": 1, "scroll": [0, 1]}
//   {"t": 1, "mouseButton": "left", "down": true}
//   {"t": 1, "gamepad": true}  {"t": 1, "gamepadButton": "buttonSouth", "down": true}
//   {"t": 1, "gamepadAxis": "leftX", "value": 0.5}
//   {"t": 1, "touch": 0, "phase": "began", "position": [x, y]}
// Each is applied at the first input step whose game time has reached "t".
#include <string>

#include "engine/core/Json.h"

namespace eng::input {

class InputScript {
public:
    // Replaces the loaded script; false with `error` naming the file and the entry at fault.
    static bool Load(const std::string& path, std::string& error);
    static bool LoadJson(const Json& j, const std::string& label, std::string& error);
    static void Clear();
    static size_t Pending();
    // Feeds every event due at `gameTime` into the devices (the input step calls this).
    static void Tick(double gameTime);
};

}  // namespace eng::input
