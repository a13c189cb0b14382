#pragma once
// The one gateway through which the game reports analytics events, and the phone boot: it starts
// the analytics service, publishes the remote-configuration values and only then loads the game
// scene; 2 s after its start it starts the custom-event SDK. Persistent for the whole run.
// When the service reports its dependencies unavailable or the fetch fails (an offline first
// start), the boot logs why and goes on to the game scene with the default remote values; the
// chain itself is not retried.
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/CustomEvents.h"
#include "game/analytics/AdRevenueEvent.h"

// The value names are the event names of typed events.
enum class AnalyticsEventType : int {
    Build = 0,
    ItemSelected = 1,
    ItemSelectFail = 2,
    UI = 3,
    Reward = 4,
    Death = 5,
    LAST = 6,  // sentinel, no event
};

class AnalyticsSender : public eng::Component {
    ENG_COMPONENT(AnalyticsSender, eng::Component)
public:
    using ParameterMap = eng::sdk::EventParams;
    using ChainStep = void (AnalyticsSender::*)();

    static void Describe(eng::Schema<AnalyticsSender>& s) {
        s.Field("gameSceneName", &AnalyticsSender::_gameSceneName, "the scene the boot loads once the remote values are in");
    }

    static eng::Ref<AnalyticsSender> Instance;
    static eng::sdk::RemoteValues RemoteDictionary;
    // Written by the dependency answer, which may run on a worker thread.
    static std::atomic<bool> isServiceInitialized;

    // Sends; main thread. They touch only static state and the SDKs, so no gateway is needed.
    static void SendEvent(std::string_view name);
    static void SendEvent(AnalyticsEventType type, std::string_view key, std::string_view value);
    static void SendEvent(std::string_view name, std::string_view key, std::string_view value);
    static void SendEvent(AnalyticsEventType type, const ParameterMap& parameters);
    static std::string RemoveSpaces(std::string_view text);
    // The event name of a type; empty for LAST and values out of range.
    static std::string_view EventTypeName(AnalyticsEventType type);
    static void HandleAdRevenueEvent(const AdRevenueEvent& record);

    // Boot-chain steps, run in this order by the chain itself.
    void InitAnalyticsService();
    void SetRemoteConfigDefaults();
    void FetchRemoteConfig(ChainStep onSuccess);
    void ActivateRetrievedRemoteConfigValues(ChainStep onSuccess);
    void WriteRemoteValues();

    // A fresh process's static state (tests).
    static void ResetStatics();

    ~AnalyticsSender() override;

    eng::sdk::AppHandle app;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // Shared with the service's continuations, which may outlive the gateway.
    struct Chain;

    eng::Routine StartSequence();
    void OnDependencyStatus(eng::sdk::DependencyStatus status);
    // The chain stopped short: publish the defaults and load the game scene all the same.
    void ContinueWithDefaults(const std::string& why);
    void LoadGameScene();

    // A constant table, so typed sends work before any start and without a gateway.
    static constexpr std::array<std::string_view, 6> _typeNames = {"Build",  "ItemSelected", "ItemSelectFail",
                                                                   "UI",     "Reward",       "Death"};
    static ParameterMap _singleValuePack;

    // Settings
    std::string _gameSceneName = "GameScene";

    // Run-time state
    std::shared_ptr<eng::sdk::AnalyticsService> _service;
    std::shared_ptr<Chain> _chain;
};
