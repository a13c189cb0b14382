/*
 * Picks which of three objects to show by asking in a fixed order: SDK up, ad loaded, cooldown
 * over, local timer over. The question is asked when the component is enabled, when the cooldown
 * text reports its end and, once FollowLoads has subscribed, after each finished load. CheckReady
 * guards against re-entry, Check decides and Show switches the objects.
 */
#include "game/ads/RewardReadyIndicator.h"

#include "game/ads/AdsInit.h"
#include "game/ads/RewardTimerAbstract.h"
#include "game/core/ui/IPublicTimer.h"

void RewardReadyIndicator::Describe(eng::Schema<RewardReadyIndicator>& s) {
    s.Field("LocalTimer", &RewardReadyIndicator::LocalTimer, "a component implementing IPublicTimer; optional")
        .Field("_mainTake", &RewardReadyIndicator::_mainTake, "shown when the reward can be taken")
        .Field("_unavailableIndicator", &RewardReadyIndicator::_unavailableIndicator, "shown while no ad is loaded")
        .Field("_timerIndicator", &RewardReadyIndicator::_timerIndicator, "shown while a cooldown runs")
        .Field("rt", &RewardReadyIndicator::rt, "the cooldown text whose end it follows")
        .Op("CheckReady", &RewardReadyIndicator::CheckReady);
}

void RewardReadyIndicator::SetTargets(eng::GameObject* take, eng::GameObject* unavailable, eng::GameObject* timer,
                                      RewardTimerAbstract* timerText) {
    _mainTake = take;
    _unavailableIndicator = unavailable;
    _timerIndicator = timer;
    rt = timerText;
}

void RewardReadyIndicator::OnEnable() {
    if (rt) rt->OnTimerEnds.Add(this, &RewardReadyIndicator::CheckReady);
    CheckReady();
}

void RewardReadyIndicator::OnDisable() {
    // OnRewardedLoaded is static and outlives this component, so the subscription must go when it
    // is disabled.
    if (_isSubscribed) {
        AdsInit::OnRewardedLoaded.Remove(this, &RewardReadyIndicator::CheckReady);
        _isSubscribed = false;
    }
    if (rt) rt->OnTimerEnds.Remove(this, &RewardReadyIndicator::CheckReady);
}

// A null argument hides that slot's object. Check passes at most one object, so the others end up
// hidden.
void RewardReadyIndicator::Show(eng::GameObject* take, eng::GameObject* unavailable, eng::GameObject* timer) {
    // Hide first, so a timer text that hides itself on enable is not undone.
    if (_mainTake && _mainTake.Get() != take) _mainTake->SetActive(false);
    if (_unavailableIndicator && _unavailableIndicator.Get() != unavailable) _unavailableIndicator->SetActive(false);
    if (_timerIndicator && _timerIndicator.Get() != timer) _timerIndicator->SetActive(false);
    if (take) take->SetActive(true);
    if (unavailable) unavailable->SetActive(true);
    if (timer) timer->SetActive(true);
}

void RewardReadyIndicator::FollowLoads() {
    // Check may come here many times while no ad is loaded; the flag keeps it to one subscription
    // until OnDisable.
    if (_isSubscribed) return;
    AdsInit::OnRewardedLoaded.Add(this, &RewardReadyIndicator::CheckReady);
    _isSubscribed = true;
}

void RewardReadyIndicator::CheckReady() {
    // Showing the timer text may end it at once (it hides itself), which asks again: answer once.
    if (_checking) return;
    _checking = true;
    Check();
    _checking = false;
}

void RewardReadyIndicator::Check() {
    // The scene may start before the SDK is up: keep the scene's state, but hear the first load.
    if (!AdsInit::IsInited) {
        FollowLoads();
        return;
    }
    if (!AdsInit::IsRewardedReady()) {
        FollowLoads();
        Show(nullptr, _unavailableIndicator.Get(), nullptr);
        return;
    }
    if (AdsInit::IsRewardedAvailable()) {
        // With an ad loaded, the shared cooldown over and 12 s left on the local timer, the timer
        // object is shown; at 0 s, or when LocalTimer is empty or no IPublicTimer, the take object
        // is.
        auto* local = dynamic_cast<IPublicTimer*>(LocalTimer.Get());
        if (local && WholeSeconds(local->Timer()) > 0) Show(nullptr, nullptr, _timerIndicator.Get());
        else Show(_mainTake.Get(), nullptr, nullptr);
        return;
    }
    Show(nullptr, nullptr, _timerIndicator.Get());
}
