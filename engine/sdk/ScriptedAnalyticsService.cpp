/*
 * Records each service call, then passes asynchronous answers to Deliver, which runs them in
 * place, on a new thread, or when ReleaseHeld takes them from the queue. Remote values travel from
 * _fetched to _active, so they appear in AllValues only once an Activate answer has run. _mu
 * guards the records, queues and values, but not the public script fields, which must not be
 * changed while another thread is making calls.
 */
#include "engine/sdk/ScriptedAnalyticsService.h"

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace eng::sdk {

// Worker answers use this object, and destroying a joinable std::thread ends the program, so they
// are joined before the members go. Answers still held are dropped without running.
ScriptedAnalyticsService::~ScriptedAnalyticsService() { JoinWorkers(); }

std::vector<ScriptedAnalyticsService::Call> ScriptedAnalyticsService::Calls() const {
    std::lock_guard<std::mutex> lock(_mu);
    return _calls;
}

std::vector<std::string> ScriptedAnalyticsService::CallNames() const {
    std::lock_guard<std::mutex> lock(_mu);
    std::vector<std::string> names;
    for (const Call& c : _calls) names.push_back(c.name);
    return names;
}

size_t ScriptedAnalyticsService::HeldAnswers() const {
    std::lock_guard<std::mutex> lock(_mu);
    return _held.size();
}

bool ScriptedAnalyticsService::ReleaseHeld() {
    // The answer is taken out under the lock but run without it: Fetch and Activate answers lock
    // _mu themselves, and std::mutex is not recursive.
    std::function<void()> fn;
    {
        std::lock_guard<std::mutex> lock(_mu);
        if (_held.empty()) return false;
        fn = std::move(_held.front());
        _held.pop_front();
    }
    fn();
    return true;
}

// Joins outside the lock because a worker may need _mu to finish. If worker A's answer starts
// worker B, the first pass joins A, the second joins B and the third finds none. Must not be
// called from a worker, which would then join itself.
void ScriptedAnalyticsService::JoinWorkers() {
    for (;;) {
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> lock(_mu);
            workers.swap(_workers);
        }
        if (workers.empty()) return;
        for (std::thread& t : workers) t.join();  // an answer may start another worker
    }
}

// Locks _mu itself, so a caller must not already hold it.
void ScriptedAnalyticsService::Record(std::string name, Json args) {
    std::lock_guard<std::mutex> lock(_mu);
    _calls.push_back({std::move(name), std::move(args), MainThread::IsMainThread()});
}

void ScriptedAnalyticsService::Deliver(std::function<void()> fn) {
    switch (answer) {
        // The callback runs before the service call returns, so callers must hold no lock here.
        case Answer::AtOnce: fn(); return;
        case Answer::OnWorker: {
            std::lock_guard<std::mutex> lock(_mu);
            _workers.emplace_back(std::move(fn));
            return;
        }
        case Answer::Held: {
            std::lock_guard<std::mutex> lock(_mu);
            _held.push_back(std::move(fn));
            return;
        }
    }
}

void ScriptedAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    Record("CheckAndFixDependencies", Json::object());
    // Copied now, so changing the script later does not alter an answer already held.
    DependencyStatus s = dependencyStatus;
    Deliver([s, done = std::move(done)] { done(s); });
}

AppHandle ScriptedAnalyticsService::DefaultApp() {
    Record("DefaultApp", Json::object());
    return AppHandle{"scripted"};
}

void ScriptedAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    Record("SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

void ScriptedAnalyticsService::SetSessionTimeoutDuration(std::chrono::milliseconds timeout) {
    Record("SetSessionTimeoutDuration", {{"ms", timeout.count()}});
}

void ScriptedAnalyticsService::LogEvent(std::string_view name, std::span<const EventParameter> parameters) {
    // An array, so the order of the parameters is kept.
    Json params = Json::array();
    // Each parameter becomes a [name, value] pair whose value keeps its own type; "level" with 3
    // is stored as ["level", 3]. Repeated names are kept as well.
    for (const EventParameter& p : parameters)
        std::visit([&](const auto& v) { params.push_back(Json::array({p.name, v})); }, p.value);
    Record("LogEvent", {{"name", name}, {"params", std::move(params)}});
}

void ScriptedAnalyticsService::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    Record("SetReportUncaughtExceptionsAsFatal", {{"fatal", fatal}});
}

void ScriptedAnalyticsService::SetDefaults(const std::map<std::string, Json>& defaults, std::function<void()> done) {
    Json d = Json::object();
    for (const auto& [k, v] : defaults) d[k] = v;
    Record("SetDefaults", {{"defaults", d}});
    {
        // The whole set is replaced before the answer is delivered, so AllValues shows the new
        // defaults even while that answer is held.
        std::lock_guard<std::mutex> lock(_mu);
        _defaults = defaults;
    }
    Deliver(std::move(done));
}

void ScriptedAnalyticsService::Fetch(std::chrono::seconds cacheExpiration, std::function<void(bool fetched)> done) {
    Record("Fetch", {{"cacheExpirationSeconds", cacheExpiration.count()}});
    // Outcome, values and time are fixed at the call, however late the answer is delivered.
    bool ok = fetchSucceeds;
    std::map<std::string, Json> values = remoteValues;
    auto now = Time::UtcNow();
    Deliver([this, ok, values = std::move(values), now, done = std::move(done)] {
        {
            std::lock_guard<std::mutex> lock(_mu);
            // A failed fetch changes only the status; the earlier values and fetch time stay.
            if (ok) {
                _fetched = values;
                _info.fetchTime = now;
            }
            _info.lastFetchStatus = ok ? LastFetchStatus::Success : LastFetchStatus::Failure;
        }
        // Called after the lock is released, so the callback can go on to Info or Activate.
        done(ok);
    });
}

FetchInfo ScriptedAnalyticsService::Info() {
    Record("Info", Json::object());
    std::lock_guard<std::mutex> lock(_mu);
    return _info;
}

void ScriptedAnalyticsService::Activate(std::function<void(bool activated)> done) {
    Record("Activate", Json::object());
    Deliver([this, done = std::move(done)] {
        {
            std::lock_guard<std::mutex> lock(_mu);
            // Replaces the active set whole, so a key absent from the last successful fetch falls
            // back to its default. The answer is true even when nothing new was fetched.
            _active = _fetched;
        }
        done(true);
    });
}

RemoteValues ScriptedAnalyticsService::AllValues() {
    Record("AllValues", Json::object());
    std::lock_guard<std::mutex> lock(_mu);
    RemoteValues all;
    // Defaults go in first and active values overwrite them: a default of 5 and an active 7 give
    // 7, marked Remote.
    for (const auto& [k, v] : _defaults) all[k] = RemoteValue{v, ValueSource::Default};
    for (const auto& [k, v] : _active) all[k] = RemoteValue{v, ValueSource::Remote};
    return all;
}

}  // namespace eng::sdk
