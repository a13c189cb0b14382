#pragma once
// The attribution SDK: tracks ad revenue for install attribution. Main thread only.
#include <string>

namespace eng::sdk {

struct AdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string unit;
    std::string placement;
};

class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void TrackAdRevenue(const AdRevenue& record) = 0;
};

}  // namespace eng::sdk
