#pragma once
// Stand-ins for local runs of the custom-event SDK and the attribution SDK: every call becomes one
// line of the call log.
#include "engine/sdk/Attribution.h"
#include "engine/sdk/CallLog.h"
#include "engine/sdk/CustomEvents.h"

namespace eng::sdk {

class LocalCustomEvents : public CustomEvents {
public:
    explicit LocalCustomEvents(std::string logPath) : _log(std::move(logPath)) {}
    void Start() override;
    void Send(std::string_view name) override;
    void Send(std::string_view name, const EventParams& params) override;

private:
    CallLog _log;
};

class LocalAttribution : public Attribution {
public:
    explicit LocalAttribution(std::string logPath) : _log(std::move(logPath)) {}
    void TrackAdRevenue(const AdRevenue& record) override;

private:
    CallLog _log;
};

}  // namespace eng::sdk
