/*
 * Converts the service's status values to and from text and formats UTC times.
 */
#include "engine/sdk/AnalyticsService.h"

#include <array>
#include <ctime>

namespace eng::sdk {

namespace {
// The order must match the values of DependencyStatus, since both conversions use the index as the
// value.
constexpr std::array<std::string_view, 8> kStatusNames = {
    "Available", "Disabled", "Invalid", "Missing", "PermissionDenied", "UpdateRequired", "Updating", "Other"};
}

std::string_view ToString(DependencyStatus s) {
    // A negative value becomes a huge index, so the bounds check catches it too.
    auto i = static_cast<size_t>(s);
    return i < kStatusNames.size() ? kStatusNames[i] : "Unknown";
}

// The match is exact and case-sensitive; on failure out keeps its value.
bool ParseDependencyStatus(std::string_view text, DependencyStatus& out) {
    for (size_t i = 0; i < kStatusNames.size(); ++i)
        if (kStatusNames[i] == text) {
            out = static_cast<DependencyStatus>(i);
            return true;
        }
    return false;
}

std::string_view ToString(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return "Unknown";
}

std::string FormatUtc(std::chrono::system_clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    // Fills the caller's own tm, unlike gmtime with its shared buffer, so threads do not disturb
    // each other.
    gmtime_r(&secs, &tm);
    char buf[32];
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return std::string(buf, n);
}

}  // namespace eng::sdk
