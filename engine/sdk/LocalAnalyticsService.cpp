/*
 * Answers the analytics interface from local settings and records the calls in a log. Calls that
 * take a continuation log at once and answer through Later, which waits in real time on the main
 * thread. Remote values move in stages: Fetch stores them as pending, Activate makes them active,
 * and AllValues lays them over the defaults. _mu guards these maps and the fetch info, and is
 * released before logging or calling back.
 */
#include "engine/sdk/LocalAnalyticsService.h"

#include <thread>

#include "engine/core/MainThread.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace eng::sdk {

namespace {
// fn is taken by value so that it lives in the coroutine's frame across the wait.
Task After(int ms, std::function<void()> fn) {
    co_await Tasks::Delay(ms, DelayKind::RealTime);
    fn();
}

Json ToJson(const std::map<std::string, Json>& m) {
    Json j = Json::object();
    for (const auto& [k, v] : m) j[k] = v;
    return j;
}
}  // namespace

LocalAnalyticsService::LocalAnalyticsService(SdkSettings settings, std::string logPath)
    : _settings(std::move(settings)), _log(std::move(logPath)) {}

void LocalAnalyticsService::Record(Json line) {
    Json full = {{"sdk", "analytics"}};
    // Merged second, so a key in line would replace the same key set above.
    full.update(line);
    _log.Append(full);
}

// Runs fn on the main thread after the delay, whichever thread asks. The object must be owned by a
// shared_ptr, or shared_from_this throws. The captured self keeps it alive until fn has run, which
// is why callers may capture a plain this.
void LocalAnalyticsService::Later(int ms, std::function<void()> fn) {
    auto self = shared_from_this();
    auto start = [self, ms, fn = std::move(fn)]() mutable { After(ms, [self, fn = std::move(fn)] { fn(); }); };
    if (MainThread::IsMainThread()) start();
    else MainThread::Post(std::move(start));
}

void LocalAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = _settings.dependencyStatus;
    Record({{"call", "CheckAndFixDependencies"}, {"answer", ToString(status)}});
    Later(_settings.delaysMs.dependencyCheck, [status, done = std::move(done)] {
        // The frame waits for the worker, so a headless run takes the same path every time.
        std::thread worker([&] { done(status); });
        // The main thread blocks until done returns, so done must not wait for work on the main
        // thread. The join also keeps the references captured by the worker valid.
        worker.join();
    });
}

AppHandle LocalAnalyticsService::DefaultApp() {
    Record({{"call", "DefaultApp"}});
    return AppHandle{"default"};
}

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    Record({{"call", "SetAnalyticsCollectionEnabled"}, {"enabled", enabled}});
}

void LocalAnalyticsService::SetSessionTimeoutDuration(std::chrono::milliseconds timeout) {
    Record({{"call", "SetSessionTimeoutDuration"}, {"ms", timeout.count()}});
}

void LocalAnalyticsService::LogEvent(std::string_view name, std::span<const EventParameter> parameters) {
    Json params = Json::object();
    for (const EventParameter& p : parameters)
        std::visit([&](const auto& v) { params[std::string(p.name)] = v; }, p.value);
    Record({{"call", "LogEvent"}, {"name", name}, {"params", std::move(params)}});
}

void LocalAnalyticsService::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    Record({{"call", "SetReportUncaughtExceptionsAsFatal"}, {"fatal", fatal}});
}

void LocalAnalyticsService::SetDefaults(const std::map<std::string, Json>& defaults, std::function<void()> done) {
    Record({{"call", "SetDefaults"}, {"defaults", ToJson(defaults)}});
    {
        // The defaults count from now on; only the notification is delayed.
        std::lock_guard<std::mutex> lock(_mu);
        _defaults = defaults;
    }
    Later(_settings.delaysMs.setDefaults, std::move(done));
}

void LocalAnalyticsService::Fetch(std::chrono::seconds cacheExpiration, std::function<void(bool fetched)> done) {
    bool ok = _settings.fetchSucceeds;
    Record({{"call", "Fetch"}, {"cacheExpirationSeconds", cacheExpiration.count()}, {"answer", ok}});
    Later(_settings.delaysMs.fetch, [this, ok, done = std::move(done)] {
        {
            std::lock_guard<std::mutex> lock(_mu);
            // A failed fetch changes only the status: values and time of an earlier success stay.
            if (ok) {
                _fetched = _settings.remoteValues;
                _fetchedPending = true;
                _info.fetchTime = Time::UtcNow();
            }
            _info.lastFetchStatus = ok ? LastFetchStatus::Success : LastFetchStatus::Failure;
        }
        // Called without the lock, because done may call Info or AllValues, which take the same
        // non-recursive mutex.
        done(ok);
    });
}

FetchInfo LocalAnalyticsService::Info() {
    // Copied under the lock, so the logged and returned values agree.
    FetchInfo info;
    {
        std::lock_guard<std::mutex> lock(_mu);
        info = _info;
    }
    Record({{"call", "Info"},
            {"lastFetchStatus", ToString(info.lastFetchStatus)},
            {"fetchTime", FormatUtc(info.fetchTime)}});
    return info;
}

void LocalAnalyticsService::Activate(std::function<void(bool activated)> done) {
    Record({{"call", "Activate"}});
    Later(_settings.delaysMs.activate, [this, done = std::move(done)] {
        bool activated = false;
        {
            std::lock_guard<std::mutex> lock(_mu);
            // True only if a fetch succeeded since the last activation: a second Activate straight
            // after the first reports false and keeps the active values.
            if (_fetchedPending) {
                _active = _fetched;
                _fetchedPending = false;
                activated = true;
            }
        }
        done(activated);
    });
}

RemoteValues LocalAnalyticsService::AllValues() {
    RemoteValues all;
    {
        std::lock_guard<std::mutex> lock(_mu);
        for (const auto& [k, v] : _defaults) all[k] = RemoteValue{v, ValueSource::Default};
        // Runs after the defaults so that a key in both maps ends with the active value, marked
        // Remote.
        for (const auto& [k, v] : _active) all[k] = RemoteValue{v, ValueSource::Remote};
    }
    Json values = Json::object();
    for (const auto& [k, v] : all) values[k] = v.value;
    Record({{"call", "AllValues"}, {"values", std::move(values)}});
    return all;
}

}  // namespace eng::sdk
