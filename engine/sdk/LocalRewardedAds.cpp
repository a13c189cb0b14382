/*
 * Plays a rewarded-ad SDK from settings, moving each unit through Empty, Loading and Ready and
 * raising the outcomes as later notifications. A request is logged with its answer first; its
 * outcome then goes through Later, which moves to the main thread, waits in a Task and calls back
 * only if the object still exists. A load can fill only after Initialize has been answered, a show
 * needs a filled load, and _showing blocks shows for every unit until the panel has closed. The
 * object must be owned by a shared_ptr, because Later and the panel callback use weak_from_this.
 */
#include "engine/sdk/LocalRewardedAds.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Task.h"
#include "engine/sdk/AdPanel.h"

namespace eng::sdk {

namespace {
// Both parameters are taken by value so that they live in the coroutine's frame after the caller
// has returned.
Task After(int ms, std::function<void()> fn) {
    // A delay of 0 still waits for the next frame, which keeps a notification out of the call that
    // caused it.
    if (ms > 0) co_await Tasks::Delay(ms, DelayKind::RealTime);
    else co_await Tasks::NextFrame();
    fn();
}
}  // namespace

// _settings is declared before _fill, so the generator can be seeded from it. The same seed and
// the same order of loads give the same fills.
LocalRewardedAds::LocalRewardedAds(SdkSettings settings, std::string logPath)
    : _settings(std::move(settings.ads)), _log(std::move(logPath)), _fill(_settings.seed) {}

void LocalRewardedAds::Record(Json line) {
    Json full = {{"sdk", "ads"}};
    full.update(line);
    _log.Append(full);
}

void LocalRewardedAds::Callback(const char* name, const std::string& unit, Json extra) {
    Json line = {{"callback", name}, {"unit", unit}};
    line.update(extra);
    Record(std::move(line));
}

// The pending call holds a weak pointer, so waiting neither keeps the object alive nor touches it
// once destroyed; lock() then keeps it alive while fn runs.
void LocalRewardedAds::Later(int ms, std::function<void(LocalRewardedAds&)> fn) {
    std::weak_ptr<LocalRewardedAds> weak = weak_from_this();
    auto run = [weak, fn = std::move(fn)] {
        if (auto self = weak.lock()) fn(*self);
    };
    auto start = [ms, run = std::move(run)]() mutable { After(ms, std::move(run)); };
    // From another thread the start itself is posted, so the delay counts from when the main
    // thread runs it.
    if (MainThread::IsMainThread()) start();
    else MainThread::Post(std::move(start));
}

AdInfo LocalRewardedAds::Info(const std::string& unit) const {
    AdInfo i;
    i.adUnitIdentifier = unit;
    i.networkName = _settings.network;
    i.networkPlacement = "local";
    i.revenuePrecision = "exact";
    i.revenue = _settings.revenue;
    return i;
}

void LocalRewardedAds::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {
    Record({{"call", "SetTestDeviceAdvertisingIdentifiers"}, {"ids", ids}});
}

void LocalRewardedAds::Initialize() {
    Record({{"call", "Initialize"}, {"answer", _settings.initializes ? "initialised" : "never"}});
    // A repeated call is logged but starts no second answer. When the settings say it never
    // initialises, both flags stay false and later loads answer notInitialized.
    if (_initialized || _initializing || !_settings.initializes) return;
    _initializing = true;
    Later(_settings.initializeDelayMs, [](LocalRewardedAds& s) {
        s._initializing = false;
        // Set before the event is raised, so a handler of OnSdkInitialized can load an ad straight
        // away.
        s._initialized = true;
        s.Record({{"callback", "OnSdkInitialized"}});
        s.OnSdkInitialized.Raise();
    });
}

void LocalRewardedAds::LoadRewardedAd(const std::string& unit) {
    // A unit seen for the first time is inserted as Empty, the enum's zero value.
    UnitState& st = _units[unit];
    if (!_initialized) {
        Record({{"call", "LoadRewardedAd"}, {"unit", unit}, {"answer", "notInitialized"}});
        // The unit's state is left alone here, so the same unit can be requested again after
        // initialisation.
        Later(0, [unit](LocalRewardedAds& s) {
            AdError e{aderror::NotInitialized, "the SDK is not initialised"};
            s.Callback("OnAdLoadFailed", unit, {{"code", e.code}});
            s.OnAdLoadFailed.Raise(unit, e);
        });
        return;
    }
    // No notification follows this request: a unit still loading reports once, for the first
    // request, and a ready one has already reported.
    if (st == UnitState::Ready || st == UnitState::Loading) {
        Record({{"call", "LoadRewardedAd"}, {"unit", unit}, {"answer", st == UnitState::Ready ? "alreadyLoaded" : "loading"}});
        return;
    }
    // The draw lies in [0, 1), so a rate of 0 never fills and 1 always does; at 0.25 a draw of 0.2
    // fills and 0.3 does not. It is made now so that the logged answer matches the later callback.
    bool fills = std::uniform_real_distribution<double>(0.0, 1.0)(_fill) < _settings.fillRate;
    Record({{"call", "LoadRewardedAd"}, {"unit", unit}, {"answer", fills ? "loaded" : "noFill"}});
    st = UnitState::Loading;
    Later(_settings.loadDelayMs, [unit, fills](LocalRewardedAds& s) {
        if (fills) {
            // The state changes before the event, so a handler can show the ad from inside
            // OnAdLoaded.
            s._units[unit] = UnitState::Ready;
            s.Callback("OnAdLoaded", unit);
            s.OnAdLoaded.Raise(unit, s.Info(unit));
        } else {
            s._units[unit] = UnitState::Empty;
            AdError e{aderror::NoFill, "No Fill"};
            s.Callback("OnAdLoadFailed", unit, {{"code", e.code}});
            s.OnAdLoadFailed.Raise(unit, e);
        }
    });
}

bool LocalRewardedAds::IsRewardedAdReady(const std::string& unit) {
    auto it = _units.find(unit);
    // A loaded unit also counts as not ready while an ad of any unit is on screen.
    bool ready = it != _units.end() && it->second == UnitState::Ready && !_showing;
    Record({{"call", "IsRewardedAdReady"}, {"unit", unit}, {"answer", ready}});
    return ready;
}

void LocalRewardedAds::ShowRewardedAd(const std::string& unit) {
    auto it = _units.find(unit);
    bool ready = it != _units.end() && it->second == UnitState::Ready && !_showing;
    const char* answer = !ready ? "notReady" : (_settings.showFails ? "failed" : "shown");
    Record({{"call", "ShowRewardedAd"}, {"unit", unit}, {"answer", answer}});
    if (!ready || _settings.showFails) {
        if (ready) it->second = UnitState::Empty;  // a failed show uses the ad up
        // NotReady also covers a loaded unit blocked by another ad on screen; that unit keeps its
        // ad.
        AdError e = ready ? AdError{aderror::DisplayFailed, "the ad could not be shown"}
                          : AdError{aderror::NotReady, "no ad is loaded for this unit"};
        Later(0, [unit, e](LocalRewardedAds& s) {
            s.Callback("OnAdFailedToDisplay", unit, {{"code", e.code}});
            s.OnAdFailedToDisplay.Raise(unit, e, s.Info(unit));
        });
        return;
    }
    // The ad is spent when the show starts, so the next one for this unit can be loaded while the
    // panel is open.
    it->second = UnitState::Empty;
    _showing = true;
    std::weak_ptr<LocalRewardedAds> weak = weak_from_this();
    AdPanel::Open("Rewarded ad (" + _settings.network + ")", _settings.showSeconds, [weak, unit](bool watched) {
        auto self = weak.lock();
        if (!self) return;
        self->Later(0, [unit, watched](LocalRewardedAds& s) {
            // Cleared before the reward and hidden events, so their handlers can show another
            // loaded ad.
            s._showing = false;
            AdInfo info = s.Info(unit);
            if (watched) {
                AdReward r{"reward", 1};
                s.Callback("OnAdReceivedReward", unit, {{"label", r.label}, {"amount", r.amount}});
                s.OnAdReceivedReward.Raise(unit, r, info);
            }
            s.Callback("OnAdHidden", unit, {{"watched", watched}});
            s.OnAdHidden.Raise(unit, info);
        });
    });
    // Queued at the start of the show, so revenue is raised whether or not the ad is watched to
    // the end.
    Later(0, [unit](LocalRewardedAds& s) {
        AdInfo info = s.Info(unit);
        s.Callback("OnAdDisplayed", unit);
        s.OnAdDisplayed.Raise(unit, info);
        s.Callback("OnAdRevenuePaid", unit, {{"revenue", info.revenue}, {"network", info.networkName}});
        s.OnAdRevenuePaid.Raise(unit, info);
    });
}

void LocalRewardedAds::ShowMediationDebugger() {
#ifdef NDEBUG
    Record({{"call", "ShowMediationDebugger"}, {"answer", "leftOutOfReleaseBuilds"}});
    Log::Warning("The mediation debug view is left out of release builds");
#else
    Record({{"call", "ShowMediationDebugger"}, {"answer", "shown"}});
    std::string state = "Mediation debug view (local stand-in)  fill rate " + std::to_string(_settings.fillRate) +
                        (_initialized ? ", initialised" : ", not initialised") + "  - Esc closes";
    // _showing is not set for this panel, so ad readiness is unaffected by it.
    AdPanel::Open(state, 0, nullptr);
#endif
}

}  // namespace eng::sdk
