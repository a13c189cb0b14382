/*
 * Hands out one shared object per SDK kind, kept in a process-wide registry behind a single mutex.
 * The getters test their slot and fill it under the lock, so threads asking at the same moment get
 * the same object. Install overwrites a slot and Reset empties them. Callers hold shared pointers,
 * so an object already handed out outlives its removal from the registry until the last holder
 * lets go.
 */
#include "engine/sdk/Services.h"

#include <mutex>

#include "engine/core/Paths.h"
#include "engine/sdk/LocalAnalyticsService.h"
#include "engine/sdk/LocalRewardedAds.h"
#include "engine/sdk/LocalSdks.h"
#include "engine/sdk/SdkSettings.h"

namespace eng::sdk {

namespace {
// The mutex is not recursive, so nothing run while it is held may call back into Services.
struct Registry {
    std::mutex mu;
    std::shared_ptr<AnalyticsService> analytics;
    std::shared_ptr<CustomEvents> events;
    std::shared_ptr<Attribution> attribution;
    std::shared_ptr<RewardedAds> ads;
};
// A local static is built on first call, which makes it usable during static initialisation too.
Registry& R() {
    static Registry r;
    return r;
}
std::string LogPath() { return Paths::DataPath(kCallLogFile); }
}  // namespace

std::shared_ptr<AnalyticsService> Services::AnalyticsSdk() {
    std::lock_guard<std::mutex> lock(R().mu);
    // Settings are read only when the slot is empty, so edited files take effect after a Reset.
    if (!R().analytics) R().analytics = std::make_shared<LocalAnalyticsService>(SdkSettings::Load(), LogPath());
    return R().analytics;
}

std::shared_ptr<CustomEvents> Services::CustomEventsSdk() {
    std::lock_guard<std::mutex> lock(R().mu);
    if (!R().events) R().events = std::make_shared<LocalCustomEvents>(LogPath());
    return R().events;
}

std::shared_ptr<Attribution> Services::AttributionSdk() {
    std::lock_guard<std::mutex> lock(R().mu);
    if (!R().attribution) R().attribution = std::make_shared<LocalAttribution>(LogPath());
    return R().attribution;
}

std::shared_ptr<RewardedAds> Services::RewardedAdsSdk() {
    std::lock_guard<std::mutex> lock(R().mu);
    if (!R().ads) R().ads = std::make_shared<LocalRewardedAds>(SdkSettings::Load(), LogPath());
    return R().ads;
}

void Services::Install(std::shared_ptr<AnalyticsService> s) {
    std::lock_guard<std::mutex> lock(R().mu);
    R().analytics = std::move(s);
}
void Services::Install(std::shared_ptr<CustomEvents> s) {
    std::lock_guard<std::mutex> lock(R().mu);
    R().events = std::move(s);
}
void Services::Install(std::shared_ptr<Attribution> s) {
    std::lock_guard<std::mutex> lock(R().mu);
    R().attribution = std::move(s);
}

void Services::Install(std::shared_ptr<RewardedAds> s) {
    std::lock_guard<std::mutex> lock(R().mu);
    R().ads = std::move(s);
}

void Services::Reset() {
    std::shared_ptr<AnalyticsService> a;
    std::shared_ptr<CustomEvents> e;
    std::shared_ptr<Attribution> t;
    std::shared_ptr<RewardedAds> ad;
    {
        std::lock_guard<std::mutex> lock(R().mu);
        // Swapping only moves the pointers out; the outer locals drop them after the lock's scope
        // ends.
        a.swap(R().analytics);
        e.swap(R().events);
        t.swap(R().attribution);
        ad.swap(R().ads);
    }
    // Released outside the lock: a destructor may wait for its workers.
}

}  // namespace eng::sdk
