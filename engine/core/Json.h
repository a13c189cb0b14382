#pragma once
#include <nlohmann/json.hpp>

namespace eng {
// Order-preserving, so files written back read like the ones authored.
using Json = nlohmann::ordered_json;
}  // namespace eng
