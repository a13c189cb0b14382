#pragma once
// The ad manager: starts the rewarded-ad SDK 3 s after its start, keeps one rewarded ad loaded
// (failed loads retry with a doubling wait up to 64 s), shows it on request, runs the
// requester's grant once when the reward is earned, then runs the shared 60 s real-time reward
// cooldown during which requests are dropped. Every paid impression goes to the analytics
// gateway. Lives in the boot scene for the whole run; a second manager removes itself.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/sdk/RewardedAds.h"
#include "game/analytics/AdRevenueEvent.h"
#include "game/core/ui/IPublicTimer.h"

class AdsInit : public eng::Component, public IPublicTimer {
    ENG_COMPONENT(AdsInit, eng::Component)
public:
    static void Describe(eng::Schema<AdsInit>& s);

    static eng::Ref<AdsInit> Instance;
    static std::string adUnitIdRewarded;
    // The pending grant of the ad being requested or shown.
    static eng::Event<> OnRewardedGet;
    static bool IsInited;
    static eng::Event<> OnRewardedLoaded;
    // The SDK's source identifier, as revenue reports name it.
    static constexpr const char* kRevenuePlatform = "ad_mediation";

    static bool IsAdsEnabled() { return _isAdsEnabled; }
    static bool IsRewardedReady();
    static bool IsRewardedAvailable() { return _timer.count() <= 0; }

    // The one entry for a rewarded ad: `earnRewardAction` runs at most once, later, and only when
    // the reward is earned. Dropped without an answer while no ad is loaded or the cooldown runs.
    // With an owner, the grant is dropped once the owner is gone.
    static void ShowRewardedS(std::function<void()> earnRewardAction, const eng::Object* owner = nullptr);
    static void DemoDisableAds() { _isAdsEnabled = false; }

    int GlobalRewardDelay() const { return _globalRewardDelay; }
    void SetGlobalRewardDelay(int seconds) { _globalRewardDelay = seconds; }

    // IPublicTimer: the remaining cooldown.
    TimeSpan Timer() const override { return _timer; }
    eng::Event<TimeSpan>& OnTimerUpdated() override { return _onTimerUpdated; }
    void SetOnTimerUpdated(const eng::Event<TimeSpan>& e) override { _onTimerUpdated = e; }

    void ShowRewarded();
    void HandleUserEarnedReward();
    void LoadRewardedAd();
    void InitMediation();
    void InitializeRewardedAds();
    void UnsubRewarded();
    void CreateRevenue(const std::string& adUnitId, const eng::sdk::AdInfo& adInfo);

    int RetryAttempts() const { return retryAttemptRewarded; }
    // Seconds before the next load after `failures` failed loads in a row: 2, 4, ... 64.
    static int RetryDelaySeconds(int failures);
    const AdRevenueEvent& LastRevenue() const { return adRevenueEvent; }

    // A fresh process's state (tests).
    static void ResetStatics();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    eng::Routine StartRoutineSteps();
    eng::Routine RewardDelay();
    eng::Routine RetryLoad(int seconds);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const eng::sdk::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const eng::sdk::AdError& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const eng::sdk::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const eng::sdk::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const eng::sdk::AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const eng::sdk::AdError& error,
                                          const eng::sdk::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const eng::sdk::AdReward& reward,
                                         const eng::sdk::AdInfo& adInfo);

    static TimeSpan _timer;
    static bool _isAdsEnabled;

    // Settings
    int _globalRewardDelay = 60;
    std::vector<std::string> _testDeviceIds = {"local-test-device-1", "local-test-device-2", "local-test-device-3"};

    // Run-time state
    eng::Event<TimeSpan> _onTimerUpdated;
    eng::RoutineHandle _rewardDelayCoroutine;
    eng::RoutineHandle _retryCoroutine;
    int retryAttemptRewarded = 0;
    AdRevenueEvent adRevenueEvent;
    std::shared_ptr<eng::sdk::RewardedAds> _sdk;
    bool _attached = false;
};
