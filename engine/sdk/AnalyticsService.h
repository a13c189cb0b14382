#pragma once
// The analytics, crash-report and remote-configuration service the game reports to. Every call
// is safe from any thread; a continuation may run on any thread (the dependency check's typically
// on a worker), so callers marshal what must run on the main thread themselves.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Json.h"

namespace eng::sdk {

enum class DependencyStatus : int {
    Available = 0,
    Disabled = 1,
    Invalid = 2,
    Missing = 3,
    PermissionDenied = 4,
    UpdateRequired = 5,
    Updating = 6,
    Other = 7,
};
std::string_view ToString(DependencyStatus s);
bool ParseDependencyStatus(std::string_view text, DependencyStatus& out);

enum class LastFetchStatus : int { Success = 0, Failure = 1, Pending = 2 };
std::string_view ToString(LastFetchStatus s);

struct FetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    std::chrono::system_clock::time_point fetchTime{};  // of the last successful fetch
};

enum class ValueSource : int { Static = 0, Default = 1, Remote = 2 };

struct RemoteValue {
    Json value;
    ValueSource source = ValueSource::Static;
};
using RemoteValues = std::map<std::string, RemoteValue>;

// The service's application handle.
struct AppHandle {
    std::string name;
    bool Valid() const { return !name.empty(); }
};

struct EventParameter {
    std::string_view name;
    std::variant<std::string_view, double, int64_t> value;
};

// The service's standard ad-impression event.
namespace adimpression {
inline constexpr std::string_view Event = "ad_impression";
inline constexpr std::string_view Platform = "platform";
inline constexpr std::string_view Format = "format";
inline constexpr std::string_view Source = "source";
inline constexpr std::string_view Currency = "currency";
inline constexpr std::string_view Value = "value";
inline constexpr std::string_view UnitName = "unit_name";
}  // namespace adimpression

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual AppHandle DefaultApp() = 0;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) = 0;
    virtual void LogEvent(std::string_view name, std::span<const EventParameter> parameters) = 0;

    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;

    virtual void SetDefaults(const std::map<std::string, Json>& defaults, std::function<void()> done) = 0;
    // Values fetched less than `cacheExpiration` ago may be served from the service's cache.
    virtual void Fetch(std::chrono::seconds cacheExpiration, std::function<void(bool fetched)> done) = 0;
    virtual FetchInfo Info() = 0;
    virtual void Activate(std::function<void(bool activated)> done) = 0;
    // Defaults overlaid with the activated values.
    virtual RemoteValues AllValues() = 0;
};

// UTC, "YYYY-MM-DD hh:mm:ss".
std::string FormatUtc(std::chrono::system_clock::time_point t);

}  // namespace eng::sdk
