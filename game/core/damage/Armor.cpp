/*
 * Stores armor within its limits and raises a per-mille report on each write, even when the value
 * is unchanged.
 */
#include "game/core/damage/Armor.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void Armor::Describe(eng::Schema<Armor>& s) {
    s.Field("MaxValue", &Armor::MaxValue, "ceiling of the armor")
        .Field("_totalValue", &Armor::_totalValue, "divisor of the per-mille report");
}

void Armor::SetValue(int value) {
    // Ceiling first, then the floor, so a negative capacity stores 0 rather than a negative armor.
    if (value > MaxValue) value = MaxValue;
    if (value < 0) value = 0;
    _value = value;
    int report = 0;
    if (_totalValue != 0) {
        // Widened before multiplying, because an int overflows once the value passes 2,147,483.
        // With a total of 500, a value of 250 reports 500; a total of 0 reports 0.
        int64_t wide = static_cast<int64_t>(_value) * 1000 / _totalValue;
        report = static_cast<int>(std::clamp<int64_t>(wide, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    }
    _onValueChanged.Raise(report);
}
