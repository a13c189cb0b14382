#pragma once
// Saved-preferences helper for day counts (daily rewards).
#include <chrono>
#include <string>

class TimersExensions {
public:
    // Saves the whole days of the span (fraction dropped toward zero) as an int under the key.
    // Any duration type: a span since year 1 does not fit the system clock's nanoseconds.
    template <class Rep, class Period>
    static void WriteToPrefsDays(std::chrono::duration<Rep, Period> span, const std::string& key) {
        SaveDays(std::chrono::duration_cast<std::chrono::days>(span).count(), key);
    }

private:
    static void SaveDays(long long days, const std::string& key);
};
