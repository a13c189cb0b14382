#pragma once
// Appends one JSON object per line to a file; shared by the local SDK stand-ins, any thread.
#include <atomic>
#include <string>

#include "engine/core/Json.h"

namespace eng::sdk {

inline constexpr const char* kCallLogFile = "analytics.jsonl";

class CallLog {
public:
    explicit CallLog(std::string path) : _path(std::move(path)) {}
    const std::string& Path() const { return _path; }
    // Opens, appends and closes, so nothing is lost when the game is killed.
    void Append(const Json& line);

private:
    std::string _path;
    std::atomic<bool> _warned{false};
};

}  // namespace eng::sdk
