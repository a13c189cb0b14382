#pragma once
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace eng {
// Order-preserving, so files written back read like the ones authored.
using Json = nlohmann::ordered_json;

// A number a float can hold: 1e39 is a valid JSON number but would read as infinity.
inline bool IsFloatNumber(const Json& j) {
    return j.is_number() && std::fabs(j.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}
}  // namespace eng
