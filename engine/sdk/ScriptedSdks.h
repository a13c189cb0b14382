#pragma once
// The custom-event and attribution SDKs for tests: they keep what they were given. Main thread only.
#include <vector>

#include "engine/sdk/Attribution.h"
#include "engine/sdk/CustomEvents.h"

namespace eng::sdk {

class ScriptedCustomEvents : public CustomEvents {
public:
    struct Sent {
        std::string name;
        EventParams params;
        bool withParams = false;
        bool afterStart = false;
    };
    std::vector<Sent> sent;
    int starts = 0;

    void Start() override { ++starts; }
    void Send(std::string_view name) override { sent.push_back({std::string(name), {}, false, starts > 0}); }
    void Send(std::string_view name, const EventParams& params) override {
        sent.push_back({std::string(name), params, true, starts > 0});
    }
};

class ScriptedAttribution : public Attribution {
public:
    std::vector<AdRevenue> tracked;
    void TrackAdRevenue(const AdRevenue& record) override { tracked.push_back(record); }
};

}  // namespace eng::sdk
