/*
 * Holds the single clock state and answers real-time and UTC reads, from an injected clock when
 * one is set and from the system's otherwise.
 */
#include "engine/core/Time.h"

namespace eng {

namespace {
std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
}

ClockState& Time::State() {
    static ClockState s;
    return s;
}

void Time::Reset() {
    ClockState& s = State();
    // The injected clocks are taken out first, since assigning a fresh state would empty them.
    auto real = std::move(s.realClock);
    auto utc = std::move(s.utcClock);
    s = ClockState{};
    s.realClock = std::move(real);
    s.utcClock = std::move(utc);
    g_start = std::chrono::steady_clock::now();
}

double Time::RealTime() {
    ClockState& s = State();
    if (s.realClock) return s.realClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

std::chrono::system_clock::time_point Time::UtcNow() {
    ClockState& s = State();
    if (s.utcClock) return s.utcClock();
    return std::chrono::system_clock::now();
}

}  // namespace eng
