#pragma once
// One paid ad impression as the ad manager reports it; the ad manager owns one and reuses it.
#include <string>

struct AdRevenueEvent {
    std::string Platform;       // the ad mediation SDK's source identifier
    std::string Placement;
    std::string Format;         // the ad format
    std::string Network;        // the ad network that served the ad
    std::string UnitId;         // the ad unit
    std::string Currency;
    std::string PriceAccuracy;  // the SDK's revenue precision
    double Value = 0;           // the revenue
};
