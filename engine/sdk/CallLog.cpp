/*
 * Appends JSON lines to a file under a process-wide lock and warns once per log when writing
 * fails.
 */
#include "engine/sdk/CallLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"

namespace eng::sdk {

namespace {
std::mutex& FileMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void CallLog::Append(const Json& line) {
    // Invalid UTF-8 is replaced; the default handler would throw.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    text.push_back('\n');
    bool ok = false;
    int err = 0;
    {
        std::lock_guard<std::mutex> lock(FileMutex());
        if (FILE* f = std::fopen(_path.c_str(), "a")) {
            ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
            // Buffered data may reach the file only on closing, so a failure here counts too.
            if (std::fclose(f) != 0) ok = false;
            if (!ok) err = errno;
        } else {
            err = errno;
        }
    }
    // exchange lets only the first failing thread warn.
    if (!ok && !_warned.exchange(true))
        Log::Warning("SDK call log {} could not be written: {}", _path, std::strerror(err));
}

}  // namespace eng::sdk
