#pragma once
// The analytics service's stand-in for local runs: records every call as one line of the call log
// and answers from the SDK settings. Answers come after their real-time delay through the engine's
// task loop; the dependency check's answer runs on a worker thread, as a real service's does.
#include <memory>
#include <mutex>

#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/CallLog.h"
#include "engine/sdk/SdkSettings.h"

namespace eng::sdk {

class LocalAnalyticsService : public AnalyticsService, public std::enable_shared_from_this<LocalAnalyticsService> {
public:
    LocalAnalyticsService(SdkSettings settings, std::string logPath);

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    AppHandle DefaultApp() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) override;
    void LogEvent(std::string_view name, std::span<const EventParameter> parameters) override;
    void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
    void SetDefaults(const std::map<std::string, Json>& defaults, std::function<void()> done) override;
    void Fetch(std::chrono::seconds cacheExpiration, std::function<void(bool fetched)> done) override;
    FetchInfo Info() override;
    void Activate(std::function<void(bool activated)> done) override;
    RemoteValues AllValues() override;

private:
    void Record(Json line);
    // Runs `fn` on the main thread once `ms` real-time milliseconds have passed (from any thread).
    void Later(int ms, std::function<void()> fn);

    const SdkSettings _settings;
    CallLog _log;
    std::mutex _mu;
    std::map<std::string, Json> _defaults;
    std::map<std::string, Json> _fetched;
    std::map<std::string, Json> _active;
    bool _fetchedPending = false;  // fetched but not yet activated
    FetchInfo _info;
};

}  // namespace eng::sdk
