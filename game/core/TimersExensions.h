#pragma once
// Saved-preferences helper for day counts (daily rewards).
#include <chrono>
#include <string>

class TimersExensions {
public:
    // Saves the whole days of the span (fraction dropped toward zero) as an int under the key.
    static void WriteToPrefsDays(std::chrono::system_clock::duration span, const std::string& key);
};
