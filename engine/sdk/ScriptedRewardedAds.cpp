/*
 * Records each call, works out the outcome from the script fields and gives every notification to
 * Deliver, which raises it at once or queues it in order. With AtOnce, handlers therefore run
 * inside the call itself. A unit becomes ready when its load answer is delivered, but is spent as
 * soon as a show is requested.
 */
#include "engine/sdk/ScriptedRewardedAds.h"

namespace eng::sdk {

std::vector<std::string> ScriptedRewardedAds::CallNames() const {
    std::vector<std::string> names;
    for (const Call& c : _calls) names.push_back(c.name);
    return names;
}

bool ScriptedRewardedAds::ReleaseHeld() {
    if (_held.empty()) return false;
    // Taken off the queue before it runs, so a handler can queue new answers or release the next
    // one without meeting this one again.
    auto fn = std::move(_held.front());
    _held.pop_front();
    fn();
    return true;
}

void ScriptedRewardedAds::Deliver(std::function<void()> fn) {
    if (answer == Answer::AtOnce) fn();
    else _held.push_back(std::move(fn));
}

AdInfo ScriptedRewardedAds::Info(const std::string& unit) const {
    AdInfo i;
    i.adUnitIdentifier = unit;
    i.networkName = "Scripted";
    i.revenuePrecision = "exact";
    i.revenue = revenue;
    return i;
}

void ScriptedRewardedAds::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>&) {
    _calls.push_back({"SetTestDeviceAdvertisingIdentifiers", ""});
}

void ScriptedRewardedAds::Initialize() {
    _calls.push_back({"Initialize", ""});
    if (!initializes) return;
    // The flag changes only on delivery; while this answer is held, loads are still decided as not
    // initialised.
    Deliver([this] {
        _initialized = true;
        OnSdkInitialized.Raise();
    });
}

void ScriptedRewardedAds::LoadRewardedAd(const std::string& unit) {
    _calls.push_back({"LoadRewardedAd", unit});
    // Decided at the call, so a held load keeps this outcome if the script changes.
    bool ok = fills && _initialized;
    Deliver([this, unit, ok] {
        // A failed load also clears readiness left by an earlier one.
        _ready[unit] = ok;
        if (ok) OnAdLoaded.Raise(unit, Info(unit));
        else OnAdLoadFailed.Raise(unit, AdError{_initialized ? aderror::NoFill : aderror::NotInitialized, "scripted"});
    });
}

bool ScriptedRewardedAds::IsRewardedAdReady(const std::string& unit) {
    _calls.push_back({"IsRewardedAdReady", unit});
    auto it = _ready.find(unit);
    return it != _ready.end() && it->second;
}

void ScriptedRewardedAds::ShowRewardedAd(const std::string& unit) {
    _calls.push_back({"ShowRewardedAd", unit});
    auto it = _ready.find(unit);
    bool ready = it != _ready.end() && it->second;
    // Spent whether or not the show succeeds, so another show needs a new load.
    if (ready) it->second = false;
    if (!ready || !showSucceeds) {
        AdError e = ready ? AdError{aderror::DisplayFailed, "scripted"} : AdError{aderror::NotReady, "not loaded"};
        Deliver([this, unit, e] { OnAdFailedToDisplay.Raise(unit, e, Info(unit)); });
        return;
    }
    // Copied so that a handler changing the script during the show cannot affect its reward. When
    // held, a watched ad takes four releases (displayed, revenue, reward, hidden) and an unwatched
    // one takes three.
    bool w = watched;
    Deliver([this, unit] { OnAdDisplayed.Raise(unit, Info(unit)); });
    Deliver([this, unit] { OnAdRevenuePaid.Raise(unit, Info(unit)); });
    if (w) Deliver([this, unit] { OnAdReceivedReward.Raise(unit, AdReward{"reward", 1}, Info(unit)); });
    Deliver([this, unit] { OnAdHidden.Raise(unit, Info(unit)); });
}

void ScriptedRewardedAds::ShowMediationDebugger() { _calls.push_back({"ShowMediationDebugger", ""}); }

}  // namespace eng::sdk
