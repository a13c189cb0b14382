#pragma once
// A plain web GET of an absolute http:// or https:// address, run on a worker thread and answered
// on the main thread: the answer becomes visible in the frame's main-thread queue, so game code
// only ever sees a finished request between frames. Certificates are verified; the connection
// and each read time out, and a body past the size cap fails the request instead of growing.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct WebResult {
    bool ok = false;    // an answer arrived and its status is 2xx
    int status = 0;     // the HTTP status, 0 when none arrived
    std::string body;   // the answer's bytes as received (also for an error status)
    std::string error;  // why it failed; empty when ok
};

struct WebOptions {
    int connectTimeoutMs = 5000;
    int readTimeoutMs = 10000;
    size_t maxBodyBytes = size_t{8} << 20;
};

class WebRequest {
public:
    using Callback = std::function<void(const WebResult&)>;

    // Starts the request; `onDone` (optional) runs on the main thread once it has finished.
    // An address that can't be requested (empty, no scheme, unknown scheme) fails at once.
    static std::shared_ptr<WebRequest> Get(const std::string& url, Callback onDone = {}, WebOptions options = {});

    // Main thread: the answer has been delivered (routines can await the request).
    bool Done() const { return _done; }
    bool RoutineDone() const { return _done; }
    const WebResult& Result() const { return _result; }
    const std::string& Url() const { return _url; }

    // Worker threads still running (each ends by its time-outs).
    static size_t Running();

private:
    friend struct WebWorker;
    std::string _url;
    WebResult _result;
    Callback _onDone;
    bool _done = false;
};

}  // namespace eng
