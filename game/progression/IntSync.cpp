#include "game/progression/IntSync.h"

#include <climits>
#include <cmath>

#include "game/progression/DataUpdater.h"

void IntSync::ApplySync() {
    const float v = DataUpdater::GetValue(SyncId);
    if (v == DataUpdater::kNoValue || !std::isfinite(v)) return;
    // Truncated toward zero; a number past the int range is held at its end, not wrapped.
    const double t = std::trunc(static_cast<double>(v));
    Value = t >= static_cast<double>(INT_MAX) ? INT_MAX : t <= static_cast<double>(INT_MIN) ? INT_MIN : static_cast<int>(t);
}
