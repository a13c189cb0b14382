#pragma once
// A countdown that UI texts read and follow without knowing what runs it (syringe effects, loot
// boxes, the reward cooldown). Implementers step once per second.
#include <chrono>

#include "engine/core/Event.h"

using TimeSpan = std::chrono::nanoseconds;

class IPublicTimer {
public:
    virtual ~IPublicTimer() = default;

    // The remaining time.
    virtual TimeSpan Timer() const = 0;
    // The notification as a whole: listeners add and remove themselves on it.
    virtual eng::Event<TimeSpan>& OnTimerUpdated() = 0;
    virtual void SetOnTimerUpdated(const eng::Event<TimeSpan>& e) = 0;
};

// Whole seconds of a span, truncated toward zero.
inline long long WholeSeconds(TimeSpan t) { return std::chrono::duration_cast<std::chrono::seconds>(t).count(); }
