#pragma once
// The analytics service for tests: answers from the script below, records every call with the
// thread it came on, and delivers each asynchronous answer at once, on a worker thread, or when the
// test releases it.
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/sdk/AnalyticsService.h"

namespace eng::sdk {

class ScriptedAnalyticsService : public AnalyticsService {
public:
    enum class Answer { AtOnce, OnWorker, Held };
    struct Call {
        std::string name;
        Json args;
        bool onMainThread = true;
    };

    // The script, read when a call arrives.
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    bool fetchSucceeds = true;
    std::map<std::string, Json> remoteValues;
    Answer answer = Answer::AtOnce;

    ScriptedAnalyticsService() = default;
    ~ScriptedAnalyticsService() override;

    std::vector<Call> Calls() const;
    std::vector<std::string> CallNames() const;
    size_t HeldAnswers() const;
    // Runs the oldest held answer on the calling thread; false when none is held.
    bool ReleaseHeld();
    // Waits for every worker-thread answer started so far.
    void JoinWorkers();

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
    void Record(std::string name, Json args);
    void Deliver(std::function<void()> fn);

    mutable std::mutex _mu;
    std::vector<Call> _calls;
    std::deque<std::function<void()>> _held;
    std::vector<std::thread> _workers;
    std::map<std::string, Json> _defaults;
    std::map<std::string, Json> _fetched;
    std::map<std::string, Json> _active;
    FetchInfo _info;
};

}  // namespace eng::sdk
