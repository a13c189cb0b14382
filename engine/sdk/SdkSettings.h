#pragma once
// How the local SDK stand-ins answer. Read from settings/sdk.json in the assets, with sdk.json in
// the data folder over it (entry by entry). A bad file or entry is logged and skipped, never fatal.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Json.h"
#include "engine/sdk/AnalyticsService.h"

namespace eng::sdk {

struct SdkSettings {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    bool fetchSucceeds = true;
    std::map<std::string, Json> remoteValues;  // what a successful fetch brings
    struct Delays {
        int dependencyCheck = 0;
        int setDefaults = 0;
        int fetch = 0;
        int activate = 0;
    } delaysMs;  // real-time milliseconds before each answer

    // The rewarded-ad stand-in ("ads" in the file).
    struct Ads {
        bool initializes = true;  // false: the SDK never reports being initialised
        double fillRate = 1.0;    // share of loads that bring an ad, 0..1
        bool showFails = false;   // every show fails to display
        float showSeconds = 5;    // a shown ad closes by itself after this long (real time)
        double revenue = 0.002;   // paid per impression, USD
        std::string network = "LocalNetwork";
        uint32_t seed = 1;        // of the fill draws, apart from the game's generator
        int initializeDelayMs = 0;
        int loadDelayMs = 0;
    } ads;

    // The assets' file, then the data folder's over it.
    static SdkSettings Load();
    static SdkSettings Load(const std::string& builtInPath, const std::string& overridePath);
    // Applies one document; `label` names it in warnings.
    void Apply(const Json& doc, const std::string& label);

private:
    void ApplyAds(const Json& v, const std::string& label);
};

}  // namespace eng::sdk
