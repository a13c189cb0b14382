#pragma once
// How the local SDK stand-ins answer. Read from settings/sdk.json in the assets, with sdk.json in
// the data folder over it (entry by entry). A bad file or entry is logged and skipped, never fatal.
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

    // The assets' file, then the data folder's over it.
    static SdkSettings Load();
    static SdkSettings Load(const std::string& builtInPath, const std::string& overridePath);
    // Applies one document; `label` names it in warnings.
    void Apply(const Json& doc, const std::string& label);
};

}  // namespace eng::sdk
