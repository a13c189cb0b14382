#pragma once
// The custom-event analytics SDK that receives every game event. Main thread only.
#include <map>
#include <string>
#include <string_view>

namespace eng::sdk {

using EventParams = std::map<std::string, std::string>;

class CustomEvents {
public:
    virtual ~CustomEvents() = default;
    virtual void Start() = 0;
    // Events sent before Start are taken all the same.
    virtual void Send(std::string_view name) = 0;
    // Takes the pairs at the call: the caller may reuse the map at once.
    virtual void Send(std::string_view name, const EventParams& params) = 0;
};

}  // namespace eng::sdk
