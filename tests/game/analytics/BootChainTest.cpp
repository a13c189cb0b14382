#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/sdk/CallLog.h"
#include "tests/game/analytics/AnalyticsFixture.h"

using eng::sdk::DependencyStatus;
using eng::sdk::ScriptedAnalyticsService;
using namespace std::chrono_literals;

namespace {

const std::vector<std::string> kFullChain = {
    "CheckAndFixDependencies", "SetAnalyticsCollectionEnabled", "SetSessionTimeoutDuration", "DefaultApp",
    "SetReportUncaughtExceptionsAsFatal", "SetDefaults", "Fetch", "Info", "Activate", "AllValues"};

std::chrono::system_clock::time_point May6() {
    return std::chrono::sys_days{std::chrono::year{2024} / 5 / 6} + 7h + 8min + 9s;
}

TEST_F(AnalyticsTest, BootRunsTheChainInOrderAndLoadsTheGameScene) {
    tw.SetUtcNow(May6());
    service->remoteValues = {{"is_new_character_exist", false}};
    Boot();
    tw.Step(10);

    EXPECT_EQ(service->CallNames(), kFullChain);
    auto calls = service->Calls();
    EXPECT_EQ(calls[1].args["enabled"], true);
    EXPECT_EQ(calls[2].args["ms"], 300000);
    EXPECT_EQ(calls[4].args["fatal"], true);
    EXPECT_EQ(calls[5].args["defaults"], eng::Json({{"is_new_character_exist", true}}));
    EXPECT_EQ(calls[6].args["cacheExpirationSeconds"], 1800);

    int init = LogIndex("Analytics initialized successfully: Available");
    int fetching = LogIndex("Fetching data...");
    int ready = LogIndex("Remote data loaded and ready (last fetch time 2024-05-06 07:08:09).");
    int write = LogIndex("WriteRemoteValues");
    ASSERT_GE(init, 0);
    EXPECT_LT(init, fetching);
    EXPECT_LT(fetching, ready);
    EXPECT_LT(ready, write);

    EXPECT_EQ(SceneName(), "GameScene");
    EXPECT_NE(tw.FindInScene("GameMarker"), nullptr);
    ASSERT_TRUE(AnalyticsSender::Instance);  // survived the scene change
    EXPECT_TRUE(AnalyticsSender::Instance->app.Valid());
    EXPECT_TRUE(AnalyticsSender::isServiceInitialized.load());
    ASSERT_EQ(AnalyticsSender::RemoteDictionary.count("is_new_character_exist"), 1u);
    const auto& v = AnalyticsSender::RemoteDictionary["is_new_character_exist"];
    EXPECT_EQ(v.value, false);
    EXPECT_EQ(v.source, eng::sdk::ValueSource::Remote);
    EXPECT_EQ(eng::Log::Errors(), 0);
}

struct StopCase {
    const char* what;
    DependencyStatus status;
    bool fetchSucceeds;
    std::vector<std::string> calls;
    bool initialized;
    const char* why;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }
};

class BootStops : public AnalyticsTest, public ::testing::WithParamInterface<StopCase> {};

// Offline first start: the chain ends where the Part ends it (no further service calls), yet the
// game scene loads with the default remote values, and the log says why.
TEST_P(BootStops, TheChainEndsThereAndTheGameSceneLoadsWithTheDefaults) {
    const StopCase& c = GetParam();
    service->dependencyStatus = c.status;
    service->fetchSucceeds = c.fetchSucceeds;
    Boot();
    tw.StepSeconds(10);

    EXPECT_EQ(service->CallNames(), c.calls);
    EXPECT_EQ(AnalyticsSender::isServiceInitialized.load(), c.initialized);
    ASSERT_EQ(AnalyticsSender::RemoteDictionary.size(), 1u);
    const auto& v = AnalyticsSender::RemoteDictionary["is_new_character_exist"];
    EXPECT_EQ(v.value, true);
    EXPECT_EQ(v.source, eng::sdk::ValueSource::Default);
    EXPECT_FALSE(eng::Log::Contains("Remote data loaded and ready"));
    EXPECT_FALSE(eng::Log::Contains("WriteRemoteValues"));
    EXPECT_TRUE(eng::Log::Contains(c.why));
    EXPECT_TRUE(eng::Log::Contains("going on to GameScene with the default remote values"));
    EXPECT_EQ(SceneName(), "GameScene");
    EXPECT_NE(tw.FindInScene("GameMarker"), nullptr);
    ASSERT_TRUE(AnalyticsSender::Instance);  // survived the scene change
    EXPECT_EQ(events->starts, 1);            // the custom-event SDK starts regardless
    EXPECT_EQ(eng::Log::Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Analytics, BootStops,
    ::testing::Values(StopCase{"DependenciesUnavailable", DependencyStatus::Missing, true, {"CheckAndFixDependencies"}, false,
                               "the analytics service is unavailable (Missing)"},
                      StopCase{"FetchFailed", DependencyStatus::Available, false,
                               {"CheckAndFixDependencies", "SetAnalyticsCollectionEnabled", "SetSessionTimeoutDuration",
                                "DefaultApp", "SetReportUncaughtExceptionsAsFatal", "SetDefaults", "Fetch", "Info"},
                               true, "the remote values could not be fetched (Failure)"}),
    [](const auto& info) { return std::string(info.param.what); });

// Offline is no fault of the game's: the status is logged as a warning, and a headless run still
// ends with no error.
TEST_F(AnalyticsTest, UnavailableDependenciesLogTheStatusAsAWarning) {
    service->dependencyStatus = DependencyStatus::UpdateRequired;
    Boot();
    tw.Step(3);
    EXPECT_GE(LogIndex("Analytics initialization failed: UpdateRequired"), 0);
    EXPECT_EQ(eng::Log::Errors(), 0);
    EXPECT_GE(eng::Log::Warnings(), 1);
}

// The unavailable answer on a worker thread: the game scene is still loaded on the main thread.
TEST_F(AnalyticsTest, AnUnavailableAnswerOnAWorkerThreadStillReachesTheGameScene) {
    service->answer = ScriptedAnalyticsService::Answer::OnWorker;
    service->dependencyStatus = DependencyStatus::Missing;
    Boot();
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (SceneName() != "GameScene" && std::chrono::steady_clock::now() < deadline) {
        tw.Step();
        std::this_thread::sleep_for(100us);
    }
    service->JoinWorkers();
    EXPECT_EQ(SceneName(), "GameScene");
    EXPECT_EQ(AnalyticsSender::RemoteDictionary.count("is_new_character_exist"), 1u);
}

TEST_F(AnalyticsTest, CustomEventSdkStartsTwoSecondsAfterStartWhateverTheChainDoes) {
    service->answer = ScriptedAnalyticsService::Answer::Held;  // the chain never gets past its first call
    Boot();
    AnalyticsSender::SendEvent("Early");
    tw.StepSeconds(1.95f, 0.02f);
    EXPECT_EQ(events->starts, 0);
    tw.StepSeconds(0.1f, 0.02f);
    EXPECT_EQ(events->starts, 1);
    tw.StepSeconds(5);
    EXPECT_EQ(events->starts, 1);
    ASSERT_EQ(events->sent.size(), 1u);
    EXPECT_FALSE(events->sent[0].afterStart);  // handed over all the same
    EXPECT_EQ(service->CallNames(), std::vector<std::string>{"CheckAndFixDependencies"});
}

// Every answer comes on a worker thread while the main thread keeps reading the flag the first
// answer writes; only the dependency answer's own calls may run off the main thread.
TEST_F(AnalyticsTest, WorkerThreadAnswersReachTheMainThreadThroughTheQueue) {
    service->answer = ScriptedAnalyticsService::Answer::OnWorker;
    Boot();
    AdRevenueEvent ad{"mediation", "menu", "REWARDED", "net", "unit-1", "USD", "exact", 0.01};
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (SceneName() != "GameScene" && std::chrono::steady_clock::now() < deadline) {
        AnalyticsSender::HandleAdRevenueEvent(ad);
        tw.Step();
        std::this_thread::sleep_for(100us);
    }
    service->JoinWorkers();
    ASSERT_EQ(SceneName(), "GameScene");

    std::vector<std::string> offMain, onMain;
    for (const auto& c : service->Calls()) {
        if (c.name == "LogEvent") continue;
        (c.onMainThread ? onMain : offMain).push_back(c.name);
    }
    EXPECT_EQ(offMain, (std::vector<std::string>{"SetAnalyticsCollectionEnabled", "SetSessionTimeoutDuration",
                                                 "DefaultApp", "SetReportUncaughtExceptionsAsFatal", "SetDefaults"}));
    EXPECT_EQ(onMain, (std::vector<std::string>{"CheckAndFixDependencies", "Fetch", "Info", "Activate", "AllValues"}));
    EXPECT_FALSE(AnalyticsSender::RemoteDictionary.empty());
}

// A gateway destroyed while an answer is pending (the dependency answer, or the defaults answer):
// the late answer, on a worker thread, does nothing.
class GatewayGone : public AnalyticsTest, public ::testing::WithParamInterface<int> {};

TEST_P(GatewayGone, LateAnswersAreDropped) {
    service->answer = ScriptedAnalyticsService::Answer::Held;
    Boot();
    tw.Step();
    for (int i = 0; i < GetParam(); ++i) ASSERT_TRUE(service->ReleaseHeld());
    size_t callsBefore = service->CallNames().size();
    eng::Destroy(&AnalyticsSender::Instance->gameObject());
    tw.Step();
    std::thread late([&] { service->ReleaseHeld(); });
    late.join();
    tw.Step(5);
    EXPECT_EQ(service->CallNames().size(), callsBefore);
    EXPECT_EQ(service->HeldAnswers(), 0u);
    EXPECT_FALSE(eng::Log::Contains("Fetching data..."));
}

INSTANTIATE_TEST_SUITE_P(Analytics, GatewayGone, ::testing::Values(0, 1));

// The stand-ins the app runs with: the boot reaches the game scene and every call is on file.
TEST_F(AnalyticsTest, LocalStandInsBootToTheGameSceneAndRecordEveryCall) {
    eng::sdk::Services::Reset();
    Boot();
    tw.StepSeconds(3);
    ASSERT_EQ(SceneName(), "GameScene");

    std::ifstream f(std::filesystem::path(tw.DataDir()) / eng::sdk::kCallLogFile);
    std::vector<std::string> calls;
    for (std::string line; std::getline(f, line);) {
        eng::Json j = eng::Json::parse(line);
        calls.push_back(j["sdk"].get<std::string>() + "." + j["call"].get<std::string>());
    }
    std::vector<std::string> expected;
    for (const auto& c : kFullChain) expected.push_back("analytics." + c);
    expected.push_back("customEvents.Start");
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(AnalyticsSender::isServiceInitialized.load());
}

}  // namespace
