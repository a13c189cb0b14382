#pragma once
// --monkey SEED: a seeded random player. Before each frame it queues device events the way a
// restless player would make them: holding a key of the input map for a while, bursts on its
// buttons, taps, camera drags, scrolls, gamepad sticks and buttons, clicks and touches on every
// on-screen control and button of the enabled canvases, and Escape (skipping a shown ad). What it
// can press is read from the input map and the live canvases, so new actions and panels are
// played without changes here. Every few seconds it saves a few keys of its own and, once the
// frame's save has reached the disk, prints "monkey: save N written".
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Devices.h"

class Monkey {
public:
    // Reads the bindings of the input map at `inputMapPath`; false with `error` when it can't.
    bool Load(uint64_t seed, const std::string& inputMapPath, std::string& error);
    // The ad stand-in's answers for this run (fill rate, failing shows, ad length), drawn from the
    // seed, written as sdk.json into the data folder unless one is there already.
    static void WriteAdSettings(uint64_t seed, const std::string& dataDir);

    // Queues this frame's events; `gameTime` is the unscaled time before the frame runs.
    void BeforeFrame(double gameTime);
    // After the frame: reports a save that the frame wrote.
    void AfterFrame();

    size_t EventsSent() const { return _sent; }
    int SavesWritten() const { return _savesWritten; }
    size_t Controls() const { return _keys.size() + _mouseButtons.size() + _padButtons.size() + _sticks.size(); }

    // The saved keys and the value a save number gives them, so a reader can tell a whole save
    // from a mixed one.
    static constexpr const char* kSaveKey = "monkeySaves";
    static constexpr const char* kTrailKey = "monkeyTrail";
    static std::string Trail(int save) {
        // Its length changes with the number, so a torn or mixed write can't read back as a whole one.
        return std::to_string(save) + ":" + std::string(64 + static_cast<size_t>(save % 200), static_cast<char>('a' + save % 26));
    }

private:
    enum class Kind : uint8_t { Key, MouseButton, MouseMove, MouseDelta, Scroll, PadConnect, PadButton, PadAxis, Touch };
    struct Event {
        Kind kind = Kind::Key;
        int code = 0;
        bool down = false;
        float value = 0;
        eng::Vector2 v{0, 0};
        eng::input::TouchPhase phase = eng::input::TouchPhase::None;
    };
    void At(double t, const Event& e) { _queue.emplace(t, e); }
    void Play(const Event& e);

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(_rng); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    // Behaviours, each queuing its events from `t` on.
    void HoldKey(double t);
    void Burst(double t);
    void TapKey(double t);
    void PressScreen(double t);
    void DragCamera(double t);
    void PlayGamepad(double t);
    void Scroll(double t);
    void Save();

    // Screen points of the enabled on-screen controls and buttons; `sticks` get a drag.
    struct Target {
        eng::Vector2 at{0, 0};
        float reach = 0;  // a stick's drag range in pixels, 0 for a button
    };
    void FindTargets(std::vector<Target>& out) const;

    std::mt19937_64 _rng;
    std::vector<eng::input::Key> _keys;
    std::vector<eng::input::MouseButton> _mouseButtons;
    std::vector<eng::input::GamepadButton> _padButtons;
    std::vector<int> _sticks;  // 0 left, 1 right
    std::multimap<double, Event> _queue;
    double _now = 0;
    double _nextChoice = 0.5;  // the scene settles first
    double _nextSave = 1.0;
    double _touchFree[4] = {0, 0, 0, 0};
    bool _padConnected = false;
    int _saves = 0;
    int _savePending = 0;
    int _savesWritten = 0;
    size_t _sent = 0;
};
