/*
 * Stores a day count as an int preference, clamped so the narrowing cast cannot wrap.
 */
#include "game/core/TimersExensions.h"

#include <algorithm>
#include <climits>

#include "engine/core/Prefs.h"

void TimersExensions::SaveDays(long long days, const std::string& key) {
    eng::Prefs::SetInt(key, static_cast<int>(std::clamp<long long>(days, INT_MIN, INT_MAX)));
}
