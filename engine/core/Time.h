#pragma once
// Clocks of the running game. Game time is scaled; inside a physics step the delta is the step.
#include <chrono>
#include <cstdint>
#include <functional>

namespace eng {

struct ClockState {
    double time = 0;          // game time, scaled
    double unscaledTime = 0;  // frame time, unscaled
    double realTime = 0;      // real time since start
    double fixedTime = 0;     // game time of the last physics step
    float delta = 0;
    float unscaledDelta = 0;
    float timeScale = 1;
    float fixedDelta = 0.02f;
    float maxDelta = 1.0f / 3.0f;  // catch-up cap: at most this much game time per frame
    uint64_t frame = 0;
    bool inPhysicsStep = false;
    // Injectable: seconds since start, and the UTC wall clock.
    std::function<double()> realClock;
    std::function<std::chrono::system_clock::time_point()> utcClock;
};

class Time {
public:
    static ClockState& State();
    static void Reset();

    static double GameTime() { return State().inPhysicsStep ? State().fixedTime : State().time; }
    static float TimeF() { return static_cast<float>(GameTime()); }
    static float DeltaTime() { return State().inPhysicsStep ? State().fixedDelta : State().delta; }
    static float UnscaledDeltaTime() { return State().unscaledDelta; }
    static double UnscaledTime() { return State().unscaledTime; }
    static double RealTime();  // real seconds since start, read now
    static uint64_t FrameCount() { return State().frame; }
    static float TimeScale() { return State().timeScale; }
    static void SetTimeScale(float s) { State().timeScale = s < 0 ? 0 : s; }
    static float FixedDeltaTime() { return State().fixedDelta; }
    static double FixedTime() { return State().fixedTime; }
    static bool InPhysicsStep() { return State().inPhysicsStep; }
    static std::chrono::system_clock::time_point UtcNow();
};

}  // namespace eng
