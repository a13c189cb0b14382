#pragma once
// The rewarded-ad mediation SDK: initialise, load an ad for a unit, ask whether it is ready, show
// it, and hear back through the notifications below. Every notification is raised on the main
// thread, never inside the call that caused it. A handler bound to a component is dropped once
// that component is destroyed, so a destroyed requester hears nothing.
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace eng::sdk {

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat = "REWARDED";
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string revenuePrecision;  // "exact", "estimated", ...
    double revenue = 0;            // USD
};

struct AdError {
    int code = 0;
    std::string message;
};
namespace aderror {
inline constexpr int NoFill = 204;
inline constexpr int NotReady = -24;       // show asked with no ad loaded
inline constexpr int DisplayFailed = -23;  // the ad could not be shown
inline constexpr int NotInitialized = -5;
}  // namespace aderror

struct AdReward {
    std::string label;
    int amount = 0;
};

class RewardedAds {
public:
    virtual ~RewardedAds() = default;

    Event<> OnSdkInitialized;
    Event<const std::string&, const AdInfo&> OnAdLoaded;
    Event<const std::string&, const AdError&> OnAdLoadFailed;
    Event<const std::string&, const AdInfo&> OnAdDisplayed;
    Event<const std::string&, const AdInfo&> OnAdClicked;
    Event<const std::string&, const AdInfo&> OnAdRevenuePaid;
    Event<const std::string&, const AdInfo&> OnAdHidden;
    Event<const std::string&, const AdError&, const AdInfo&> OnAdFailedToDisplay;
    Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedReward;

    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    // The SDK's test screen. Left out of release builds: there it does nothing but log.
    virtual void ShowMediationDebugger() = 0;
};

}  // namespace eng::sdk
