#pragma once
// The rewarded-ad SDK's stand-in for local runs: answers from the SDK settings ("ads": fill rate,
// delays, failures), records every call and every callback as one line of the call log, and
// shows an ad as the full-screen AdPanel. A watched ad pays its revenue and its reward, then
// closes; a skipped one (Escape) only closes. Main thread; late answers are dropped safely when
// the stand-in is gone.
#include <map>
#include <memory>
#include <random>

#include "engine/sdk/CallLog.h"
#include "engine/sdk/RewardedAds.h"
#include "engine/sdk/SdkSettings.h"

namespace eng::sdk {

class LocalRewardedAds : public RewardedAds, public std::enable_shared_from_this<LocalRewardedAds> {
public:
    LocalRewardedAds(SdkSettings settings, std::string logPath);

    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;

    bool IsShowing() const { return _showing; }

private:
    enum class UnitState { Empty, Loading, Ready };
    void Record(Json line);
    void Callback(const char* name, const std::string& unit, Json extra = Json::object());
    // Runs `fn` on the main thread after `ms` real-time milliseconds, unless this stand-in is gone by then.
    void Later(int ms, std::function<void(LocalRewardedAds&)> fn);
    AdInfo Info(const std::string& unit) const;

    const SdkSettings::Ads _settings;
    CallLog _log;
    std::mt19937 _fill;
    std::map<std::string, UnitState> _units;
    bool _initialized = false;
    bool _initializing = false;
    bool _showing = false;
};

}  // namespace eng::sdk
