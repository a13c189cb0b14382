#pragma once
// Where game code finds the SDKs. Until something else is installed, each is its local stand-in,
// made on first use from the SDK settings and writing to analytics.jsonl in the data folder.
#include <memory>

#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/CustomEvents.h"
#include "engine/sdk/RewardedAds.h"

namespace eng::sdk {

class Services {
public:
    // Any thread.
    static std::shared_ptr<AnalyticsService> AnalyticsSdk();
    static std::shared_ptr<CustomEvents> CustomEventsSdk();
    static std::shared_ptr<Attribution> AttributionSdk();
    // Main thread (its stand-in opens panels in the world).
    static std::shared_ptr<RewardedAds> RewardedAdsSdk();

    static void Install(std::shared_ptr<AnalyticsService> s);
    static void Install(std::shared_ptr<CustomEvents> s);
    static void Install(std::shared_ptr<Attribution> s);
    static void Install(std::shared_ptr<RewardedAds> s);
    // Forgets every installed SDK; the next use makes the local ones afresh.
    static void Reset();
};

}  // namespace eng::sdk
