/*
 * Turns each custom-event or attribution call into one JSON entry in the object's call log, with
 * the "sdk" field telling the two apart. Sending does not check for Start, so earlier events are
 * logged too.
 */
#include "engine/sdk/LocalSdks.h"

namespace eng::sdk {

void LocalCustomEvents::Start() { _log.Append({{"sdk", "customEvents"}, {"call", "Start"}}); }

void LocalCustomEvents::Send(std::string_view name) {
    _log.Append({{"sdk", "customEvents"}, {"call", "Send"}, {"name", name}});
}

void LocalCustomEvents::Send(std::string_view name, const EventParams& params) {
    // Starts as an object because a default Json is null; an event with empty parameters then logs
    // {}.
    Json p = Json::object();
    for (const auto& [k, v] : params) p[k] = v;
    _log.Append({{"sdk", "customEvents"}, {"call", "Send"}, {"name", name}, {"params", std::move(p)}});
}

void LocalAttribution::TrackAdRevenue(const AdRevenue& r) {
    _log.Append({{"sdk", "attribution"},
                 {"call", "TrackAdRevenue"},
                 {"source", r.source},
                 {"revenue", r.revenue},
                 {"currency", r.currency},
                 {"network", r.network},
                 {"unit", r.unit},
                 {"placement", r.placement}});
}

}  // namespace eng::sdk
