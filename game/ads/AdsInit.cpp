/*
 * Runs rewarded ads from SDK start to payout. OnStart waits, then InitMediation hooks the SDK and
 * InitializeRewardedAds attaches the callbacks and asks for the first load. A request enters
 * through ShowRewardedS, which parks the grant in OnRewardedGet; the SDK's reward callback leads
 * to HandleUserEarnedReward, which runs the grant and starts the cooldown. The hidden and
 * failed-to-display callbacks empty OnRewardedGet and load the next ad, so the reward callback has
 * to arrive before the hidden one.
 */
#include "game/ads/AdsInit.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/Services.h"
#include "game/ads/OnRewardedStatic.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/core/TimersHelper.h"

eng::Ref<AdsInit> AdsInit::Instance;
std::string AdsInit::adUnitIdRewarded = "local-rewarded";
eng::Event<> AdsInit::OnRewardedGet;
bool AdsInit::IsInited = false;
eng::Event<> AdsInit::OnRewardedLoaded;
// Static, so IsRewardedAvailable can answer without a manager; zero or less means no cooldown.
TimeSpan AdsInit::_timer{0};
bool AdsInit::_isAdsEnabled = true;

void AdsInit::Describe(eng::Schema<AdsInit>& s) {
    s.Field("GlobalRewardDelay", &AdsInit::_globalRewardDelay, "reward cooldown, real-time seconds")
        .Field("testDeviceIds", &AdsInit::_testDeviceIds, "advertising ids that get test ads")
        .Op("ShowRewarded", &AdsInit::ShowRewarded)
        .Op("LoadRewardedAd", &AdsInit::LoadRewardedAd);
}

bool AdsInit::IsRewardedReady() {
    if (!Instance || !Instance->_sdk) return false;
    return Instance->_sdk->IsRewardedAdReady(adUnitIdRewarded);
}

// IsRewardedReady also proves that Instance is set, which the call at the end relies on. The grant
// is stored before ShowRewarded because with ads disabled the reward is paid inside that very
// call.
void AdsInit::ShowRewardedS(std::function<void()> earnRewardAction, const eng::Object* owner) {
    if (!IsRewardedReady()) return;
    if (earnRewardAction) OnRewardedGet.Add(nullptr, std::move(earnRewardAction), owner);
    Instance->ShowRewarded();
}

// The clamp bounds the shift: 1 failure gives 1 << 1 = 2 s, 6 give 64 s, and 9 are clamped to 6
// and also give 64 s. Zero or a negative count gives 1 s.
int AdsInit::RetryDelaySeconds(int failures) { return 1 << std::clamp(failures, 0, 6); }

void AdsInit::ResetStatics() {
    Instance.Reset(nullptr);
    OnRewardedGet.Clear();
    OnRewardedLoaded.Clear();
    IsInited = false;
    _timer = TimeSpan{0};
    _isAdsEnabled = true;
}

void AdsInit::OnCreate() {
    if (!Instance) {
        Instance = this;
    } else if (Instance.Get() != this) {
        eng::Destroy(&gameObject());
    }
    eng::World::Get().MarkPersistent(&gameObject());
}

void AdsInit::OnStart() {
    // A duplicate stops here, so it never hooks or starts the SDK.
    if (Instance.Get() != this) return;
    StartRoutine(StartRoutineSteps());
}

eng::Routine AdsInit::StartRoutineSteps() {
    co_await TimersHelper::Wait3;
    InitMediation();
}

void AdsInit::InitMediation() {
    _sdk = eng::sdk::Services::RewardedAdsSdk();
    // Marked first, so a load answered at once already finds the manager up.
    _sdk->OnSdkInitialized.Add(this, [this] {
        IsInited = true;
        InitializeRewardedAds();
    }, this);
    _sdk->SetTestDeviceAdvertisingIdentifiers(_testDeviceIds);
    // Called last, so an SDK that answers inside Initialize already has its listener and test ids.
    _sdk->Initialize();
}

void AdsInit::InitializeRewardedAds() {
    // _attached keeps a repeated init answer from adding the callbacks again, which would report
    // each paid impression twice.
    if (!_sdk || _attached) return;
    _sdk->OnAdLoaded.Add(this, &AdsInit::OnRewardedAdLoadedEvent);
    _sdk->OnAdLoadFailed.Add(this, &AdsInit::OnRewardedAdLoadFailedEvent);
    _sdk->OnAdDisplayed.Add(this, &AdsInit::OnRewardedAdDisplayedEvent);
    _sdk->OnAdClicked.Add(this, &AdsInit::OnRewardedAdClickedEvent);
    _sdk->OnAdRevenuePaid.Add(this, &AdsInit::CreateRevenue);
    _sdk->OnAdHidden.Add(this, &AdsInit::OnRewardedAdHiddenEvent);
    _sdk->OnAdFailedToDisplay.Add(this, &AdsInit::OnRewardedAdFailedToDisplayEvent);
    _sdk->OnAdReceivedReward.Add(this, &AdsInit::OnRewardedAdReceivedRewardEvent);
    _attached = true;
    LoadRewardedAd();
}

void AdsInit::UnsubRewarded() {
    if (!_sdk || !_attached) return;
    _sdk->OnSdkInitialized.Remove(this);
    _sdk->OnAdLoaded.Remove(this, &AdsInit::OnRewardedAdLoadedEvent);
    _sdk->OnAdLoadFailed.Remove(this, &AdsInit::OnRewardedAdLoadFailedEvent);
    _sdk->OnAdDisplayed.Remove(this, &AdsInit::OnRewardedAdDisplayedEvent);
    _sdk->OnAdClicked.Remove(this, &AdsInit::OnRewardedAdClickedEvent);
    _sdk->OnAdRevenuePaid.Remove(this, &AdsInit::CreateRevenue);
    _sdk->OnAdHidden.Remove(this, &AdsInit::OnRewardedAdHiddenEvent);
    _sdk->OnAdFailedToDisplay.Remove(this, &AdsInit::OnRewardedAdFailedToDisplayEvent);
    _sdk->OnAdReceivedReward.Remove(this, &AdsInit::OnRewardedAdReceivedRewardEvent);
    _attached = false;
}

void AdsInit::LoadRewardedAd() {
    if (_sdk) _sdk->LoadRewardedAd(adUnitIdRewarded);
}

void AdsInit::ShowRewarded() {
    if (!_isAdsEnabled) {
        HandleUserEarnedReward();
    } else if (IsRewardedAvailable()) {
        OnRewardedStatic::OnRewardShow.Raise();
        if (_sdk) _sdk->ShowRewardedAd(adUnitIdRewarded);
    } else {
        // The cooldown still runs: the grant just stored is dropped, or it would run with a later
        // reward.
        OnRewardedGet.Clear();
    }
}

void AdsInit::HandleUserEarnedReward() {
    eng::Log::Info("RewardHandler");
    OnRewardedStatic::OnRewarded.Raise();
    // Taken out before running, so a grant that asks for another ad cannot run twice.
    eng::Event<> grants = OnRewardedGet;
    OnRewardedGet.Clear();
    if (grants.Count() > 0) grants.Raise();
    // Two countdowns at once would both subtract from the shared _timer, so the old one is stopped
    // first.
    if (_rewardDelayCoroutine) StopRoutine(_rewardDelayCoroutine);
    _rewardDelayCoroutine = StartRoutine(RewardDelay());
}

eng::Routine AdsInit::RewardDelay() {
    eng::Log::Info("RewardDelay");
    _timer = std::chrono::seconds(_globalRewardDelay);
    while (_timer.count() > 0) {
        co_await TimersHelper::Wait1rt;
        _timer -= TimersHelper::_timeOne;
        _onTimerUpdated.Raise(_timer);
    }
    // With a delay of 0 the loop is skipped and this is the only notice; after a normal run-down
    // zero is raised a second time, so listeners must accept repeats.
    _onTimerUpdated.Raise(_timer);
    _rewardDelayCoroutine = {};
}

eng::Routine AdsInit::RetryLoad(int seconds) {
    co_await eng::WaitSeconds{static_cast<float>(seconds)};
    // Cleared before the load: if the load fails at once, OnRewardedAdLoadFailedEvent would
    // otherwise stop the routine that is still running here.
    _retryCoroutine = {};
    LoadRewardedAd();
}

void AdsInit::OnRewardedAdLoadedEvent(const std::string&, const eng::sdk::AdInfo&) {
    // A success ends the row of failures, so the next failure waits 2 s again.
    retryAttemptRewarded = 0;
    OnRewardedLoaded.Raise();
}

void AdsInit::OnRewardedAdLoadFailedEvent(const std::string&, const eng::sdk::AdError&) {
    ++retryAttemptRewarded;
    // At most one retry is pending; a newer failure replaces the older wait with its own.
    if (_retryCoroutine) StopRoutine(_retryCoroutine);
    _retryCoroutine = StartRoutine(RetryLoad(RetryDelaySeconds(retryAttemptRewarded)));
}

void AdsInit::OnRewardedAdDisplayedEvent(const std::string&, const eng::sdk::AdInfo&) {}

void AdsInit::OnRewardedAdClickedEvent(const std::string&, const eng::sdk::AdInfo&) {}

// Closed: a grant not earned by this ad must not run at someone else's next reward.
void AdsInit::OnRewardedAdHiddenEvent(const std::string&, const eng::sdk::AdInfo&) {
    OnRewardedGet.Clear();
    LoadRewardedAd();
}

void AdsInit::OnRewardedAdFailedToDisplayEvent(const std::string&, const eng::sdk::AdError&,
                                               const eng::sdk::AdInfo&) {
    OnRewardedGet.Clear();
    LoadRewardedAd();
}

void AdsInit::OnRewardedAdReceivedRewardEvent(const std::string&, const eng::sdk::AdReward&,
                                              const eng::sdk::AdInfo&) {
    HandleUserEarnedReward();
}

// The one record is reused, so all of its fields are overwritten each time and nothing is left
// from the previous impression. The unit id falls back to the callback's argument when the info
// has none.
void AdsInit::CreateRevenue(const std::string& adUnitId, const eng::sdk::AdInfo& adInfo) {
    adRevenueEvent.Platform = kRevenuePlatform;
    adRevenueEvent.Placement = adInfo.placement;
    adRevenueEvent.Format = adInfo.adFormat;
    adRevenueEvent.Network = adInfo.networkName;
    adRevenueEvent.UnitId = adInfo.adUnitIdentifier.empty() ? adUnitId : adInfo.adUnitIdentifier;
    adRevenueEvent.Currency = "USD";
    adRevenueEvent.PriceAccuracy = adInfo.revenuePrecision;
    adRevenueEvent.Value = adInfo.revenue;
    AnalyticsSender::HandleAdRevenueEvent(adRevenueEvent);
}

// Only the registered manager owns the SDK callbacks; a duplicate going away leaves them be.
void AdsInit::OnDestroy() {
    // The registered manager reads as empty while it goes; any other one is a duplicate.
    if (Instance && Instance.Get() != this) return;
    if (IsInited) {
        UnsubRewarded();
        IsInited = false;
    }
    // Covers a manager destroyed before the SDK answered: IsInited is still false then, so
    // UnsubRewarded was not called.
    if (_sdk) _sdk->OnSdkInitialized.Remove(this);
    Instance.Reset(nullptr);
}
