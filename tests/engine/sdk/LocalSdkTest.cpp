/*
 * Checks local implementations of the analytics, attribution and custom event services, which
 * append each call as a JSON line to a log file and answer requests from settings instead of a
 * network. Values pass through three stages: defaults are visible at once, fetched values wait
 * unseen, and Activate makes them current. Answers arrive after configured delays while the test
 * world is stepped, so a test makes a call, steps past its delay and then looks at the result.
 * Callbacks run on the main thread except for the dependency answer, which comes from a worker.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/sdk/LocalAnalyticsService.h"
#include "engine/sdk/LocalSdks.h"
#include "engine/sdk/Services.h"
#include "tests/support/TestWorld.h"

using namespace eng::sdk;

namespace {

// Every line is parsed by itself, so a record spread over two lines would not pass. A file that
// doesn't exist gives an empty list.
std::vector<eng::Json> ReadLines(const std::string& path) {
    std::vector<eng::Json> out;
    std::ifstream f(path);
    for (std::string line; std::getline(f, line);) out.push_back(eng::Json::parse(line));
    return out;
}

class LocalSdk : public ::testing::Test {
protected:
    std::string LogPath() { return eng::Paths::DataPath(kCallLogFile); }
    std::shared_ptr<LocalAnalyticsService> Service(SdkSettings s) {
        return std::make_shared<LocalAnalyticsService>(std::move(s), LogPath());
    }
    testing_support::TestWorld tw;
};

TEST_F(LocalSdk, EveryCallIsOneJsonLineWithItsArguments) {
    // All three services write to the same file, and they are still alive when it is read. Each
    // line must therefore be written during its call, in call order, and not kept back until
    // destruction.
    LocalCustomEvents events(LogPath());
    LocalAttribution attribution(LogPath());
    auto analytics = Service({});
    events.Send("Open Shop");
    events.Send("Build", EventParams{{"item", "Crate_A"}});
    events.Start();
    attribution.TrackAdRevenue({"mediation", 0.5, "USD", "net", "unit", "menu"});
    // One parameter of each kind, text, floating point and integer, to show that numbers stay
    // numbers in the log.
    const EventParameter params[] = {{"format", std::string_view("BANNER")}, {"value", 0.25}, {"count", int64_t{3}}};
    analytics->LogEvent("ad_impression", params);
    analytics->SetSessionTimeoutDuration(std::chrono::minutes(5));

    std::vector<eng::Json> expected = {
        {{"sdk", "customEvents"}, {"call", "Send"}, {"name", "Open Shop"}},
        {{"sdk", "customEvents"}, {"call", "Send"}, {"name", "Build"}, {"params", {{"item", "Crate_A"}}}},
        {{"sdk", "customEvents"}, {"call", "Start"}},
        {{"sdk", "attribution"}, {"call", "TrackAdRevenue"}, {"source", "mediation"}, {"revenue", 0.5},
         {"currency", "USD"}, {"network", "net"}, {"unit", "unit"}, {"placement", "menu"}},
        {{"sdk", "analytics"}, {"call", "LogEvent"}, {"name", "ad_impression"},
         {"params", {{"format", "BANNER"}, {"value", 0.25}, {"count", 3}}}},
        {{"sdk", "analytics"}, {"call", "SetSessionTimeoutDuration"}, {"ms", 300000}},
    };
    // Comparing whole lists also catches extra lines and extra fields, such as an empty params on
    // an event sent without any.
    EXPECT_EQ(ReadLines(LogPath()), expected);
}

// Answers come after their real-time delays; the dependency answer on a worker thread, the
// others on the main thread.
TEST_F(LocalSdk, AnswersFollowTheSettingsAndTheirDelays) {
    SdkSettings s;
    s.dependencyStatus = DependencyStatus::Disabled;
    s.remoteValues = {{"flag", false}, {"extra", 7}};
    // In the order used below: 100 ms for the dependency answer, 50 for defaults, 200 for the
    // fetch and 0 for activation.
    s.delaysMs = {100, 50, 200, 0};
    auto svc = Service(s);

    // Atomic because the callback writes them on a worker while the test reads them here. onWorker
    // is stored before status, so once the status is visible the thread check is too.
    std::atomic<int> status{-1};
    std::atomic<bool> onWorker{false};
    svc->CheckAndFixDependencies([&](DependencyStatus d) {
        onWorker = !eng::MainThread::IsMainThread();
        status = static_cast<int>(d);
    });
    tw.Step(5, 0.01f);  // 50 ms
    EXPECT_EQ(status.load(), -1);
    // Six more steps bring the total to 110 ms, past the 100 ms delay.
    tw.Step(6, 0.01f);
    EXPECT_EQ(status.load(), static_cast<int>(DependencyStatus::Disabled));
    EXPECT_TRUE(onWorker.load());

    bool defaultsDone = false;
    svc->SetDefaults({{"flag", true}}, [&] { defaultsDone = eng::MainThread::IsMainThread(); });
    // The defaults can be read as soon as SetDefaults returns; only its callback waits for the 50
    // ms.
    EXPECT_EQ(svc->AllValues().at("flag").source, ValueSource::Default);
    tw.Step(6, 0.01f);
    EXPECT_TRUE(defaultsDone);

    int fetched = -1;
    svc->Fetch(std::chrono::minutes(30), [&](bool ok) { fetched = ok; });
    EXPECT_EQ(svc->Info().lastFetchStatus, LastFetchStatus::Pending);
    // 21 steps are 210 ms, just past the 200 ms fetch delay. Until then the status stays Pending.
    tw.Step(21, 0.01f);
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(svc->Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(svc->AllValues().at("flag").value, true);  // fetched, not yet active

    int activated = -1;
    svc->Activate([&](bool a) { activated = a; });
    // Even with a delay of 0 the answer is waited for with a step. After it the remote flag
    // replaces the default, and extra appears although it never had one.
    tw.Step();
    EXPECT_EQ(activated, 1);
    RemoteValues all = svc->AllValues();
    EXPECT_EQ(all.at("flag").value, false);
    EXPECT_EQ(all.at("flag").source, ValueSource::Remote);
    EXPECT_EQ(all.at("extra").value, 7);
}

TEST_F(LocalSdk, AFailedFetchActivatesNothing) {
    SdkSettings s;
    s.fetchSucceeds = false;
    // The remote value is the opposite of the default, so the final true proves that the default
    // survived. Starting the results at -1 tells a false answer, 0, from no answer at all.
    s.remoteValues = {{"flag", false}};
    auto svc = Service(s);
    svc->SetDefaults({{"flag", true}}, [] {});
    int fetched = -1, activated = -1;
    svc->Fetch(std::chrono::minutes(30), [&](bool ok) { fetched = ok; });
    tw.Step(2);
    svc->Activate([&](bool a) { activated = a; });
    tw.Step(2);
    EXPECT_EQ(fetched, 0);
    EXPECT_EQ(svc->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(activated, 0);
    EXPECT_EQ(svc->AllValues().at("flag").value, true);
}

// Calls from a worker thread (the dependency answer starts the defaults call) are still answered.
TEST_F(LocalSdk, CallsFromAWorkerThreadAreAnsweredOnTheMainThread) {
    auto svc = Service({});
    std::atomic<bool> answeredOnMain{false};
    std::thread t([&] { svc->SetDefaults({{"k", 1}}, [&] { answeredOnMain = eng::MainThread::IsMainThread(); }); });
    // The thread has ended before the first step, so the answer can't be running on it and has to
    // be delivered by the main thread's stepping.
    t.join();
    tw.Step(3);
    EXPECT_TRUE(answeredOnMain.load());
}

TEST_F(LocalSdk, AnUnwritableLogWarnsOnceAndNeverThrows) {
    // The directory is never created, so the log can't be opened. Both sends must still return
    // normally, and only the first may warn.
    LocalCustomEvents events((std::filesystem::path(tw.DataDir()) / "missing-dir" / kCallLogFile).string());
    events.Send("a");
    events.Send("b");
    EXPECT_EQ(eng::Log::Warnings(), 1);
}

TEST_F(LocalSdk, ServicesMakeTheLocalStandInsOnFirstUse) {
    // The services are reached through static calls and can outlast a test. Dropping them first
    // makes the next call create new ones, and the Reset at the end keeps these from staying
    // around for later tests.
    Services::Reset();
    Services::CustomEventsSdk()->Send("first");
    auto lines = ReadLines(LogPath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "first");
    EXPECT_NE(std::dynamic_pointer_cast<LocalAnalyticsService>(Services::AnalyticsSdk()), nullptr);
    Services::Reset();
}

}  // namespace
