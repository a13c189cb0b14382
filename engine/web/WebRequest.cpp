/*
 * Runs each HTTP GET on a thread of its own and brings the answer back through the main thread's
 * queue. Get checks the address and starts a worker, the worker runs Fetch and posts the result,
 * and Deliver stores it in the request and calls the callback. A static Registry owns the threads
 * until they are joined. Its worker list is used without a lock, so Get and Running must be called
 * from one and the same thread.
 */
#include "engine/web/WebRequest.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <regex>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/MainThread.h"

namespace eng {

namespace {

struct Address {
    std::string origin;  // scheme://host[:port]
    std::string target;  // path and query, "/" at least
};

bool ParseAddress(const std::string& url, Address& out) {
    static const std::regex re(R"(^(https?)://([^/?#\s]+)([^#\s]*)(#.*)?$)", std::regex::icase);
    std::smatch m;
    if (!std::regex_match(url, m, re)) return false;
    std::string scheme = m[1].str();
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.origin = scheme + "://" + m[2].str();
    out.target = m[3].str();
    if (out.target.empty() || out.target[0] != '/') out.target = "/" + out.target;
    return true;
}

// Splits milliseconds into seconds and microseconds, 2500 becoming 2 and 500000. Zero and negative
// values count as 1 ms.
void SetTimeout(int ms, time_t& sec, time_t& usec) {
    ms = std::max(ms, 1);
    sec = ms / 1000;
    usec = static_cast<time_t>(ms % 1000) * 1000;
}

// Reports every failure through the result. An exception leaving a thread's function would end the
// program, hence the catch-all.
WebResult Fetch(const Address& a, const WebOptions& o) {
    WebResult r;
    try {
        httplib::Client cli(a.origin);
        if (!cli.is_valid()) {
            r.error = "can't reach " + a.origin;
            return r;
        }
        time_t s = 0, us = 0;
        SetTimeout(o.connectTimeoutMs, s, us);
        cli.set_connection_timeout(s, us);
        SetTimeout(o.readTimeoutMs, s, us);
        cli.set_read_timeout(s, us);
        cli.set_write_timeout(s, us);
        cli.set_follow_location(true);
        cli.enable_server_certificate_verification(true);
        bool tooLarge = false;
        std::string body;
        // The body is collected piece by piece so that an oversized answer stops the transfer
        // early. With a limit of 1000 and 600 bytes held, a piece of 500 is refused; exactly 1000
        // still passes.
        auto res = cli.Get(
            a.target, [](const httplib::Response&) { return true; },
            [&](const char* data, size_t len) {
                if (body.size() + len > o.maxBodyBytes) {
                    tooLarge = true;
                    return false;
                }
                body.append(data, len);
                return true;
            });
        // Checked before `res`, because the aborted transfer also comes back as a failed one and
        // would hide the real reason.
        if (tooLarge) {
            r.error = fmt::format("answer larger than {} bytes", o.maxBodyBytes);
            return r;
        }
        if (!res) {
            r.error = httplib::to_string(res.error());
            return r;
        }
        r.status = res->status;
        r.body = std::move(body);
        r.ok = r.status >= 200 && r.status < 300;
        // An answer outside 200..299 keeps its status and body besides the error text.
        if (!r.ok) r.error = fmt::format("HTTP {}", r.status);
    } catch (const std::exception& e) {
        r = WebResult{};
        r.error = e.what();
    } catch (...) {
        r = WebResult{};
        r.error = "request failed";
    }
    return r;
}

// Worker threads are joined, never detached: one still running at exit would otherwise post into
// a queue that is being torn down. Each ends by its own time-outs.
struct Registry {
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    // Guards `closing` only.
    std::mutex mu;
    bool closing = false;
    std::vector<Worker> workers;

    ~Registry() {
        {
            // Released again before the joins: each worker takes this lock on its way out, so
            // joining while holding it would deadlock.
            std::lock_guard<std::mutex> lock(mu);
            closing = true;
        }
        for (auto& w : workers)
            if (w.thread.joinable()) w.thread.join();
    }

    // The flag is set as a worker's last step, so the join hardly waits. It cannot be left out:
    // destroying a thread that is still joinable terminates the program.
    void Reap() {
        for (auto it = workers.begin(); it != workers.end();) {
            if (it->finished->load()) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

struct WebWorker {
    // The callback is moved out of the request before it runs, so it runs once, and whatever it
    // captured, perhaps the request itself, is freed afterwards instead of keeping the request
    // alive in a cycle.
    static void Deliver(const std::shared_ptr<WebRequest>& req, WebResult result) {
        req->_result = std::move(result);
        req->_done = true;
        if (req->_onDone) {
            Callback cb = std::move(req->_onDone);
            req->_onDone = nullptr;
            cb(req->_result);
        }
    }
    using Callback = WebRequest::Callback;
};

// Returns without waiting for the network. A malformed address is already marked done on return,
// and no thread is started for it.
std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, Callback onDone, WebOptions options) {
    auto req = std::make_shared<WebRequest>();
    req->_url = url;
    req->_onDone = std::move(onDone);
    Address a;
    if (!ParseAddress(url, a)) {
        WebResult r;
        r.error = url.empty() ? "no address" : "not an http or https address: " + url;
        // Failed at once, but the callback still comes from the queue like every other answer.
        req->_result = r;
        req->_done = true;
        if (req->_onDone) {
            MainThread::Post([req] { WebWorker::Deliver(req, req->_result); });
        }
        return req;
    }
    Registry& reg = Reg();
    reg.Reap();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The worker shares ownership of the request, so the caller may drop its pointer and the
    // callback still comes. `reg` can be held by reference because the Registry's destructor joins
    // the workers.
    std::thread t([req, a = std::move(a), options, finished, &reg] {
        WebResult r = Fetch(a, options);
        {
            std::lock_guard<std::mutex> lock(reg.mu);
            // Check and post happen under one lock, so closing cannot begin between them; after
            // that, results are dropped.
            if (!reg.closing) MainThread::Post([req, r = std::move(r)]() mutable { WebWorker::Deliver(req, std::move(r)); });
        }
        finished->store(true);
    });
    reg.workers.push_back({std::move(t), std::move(finished)});
    return req;
}

// A request whose worker has finished no longer counts, even if its callback is still waiting in
// the queue.
size_t WebRequest::Running() {
    Registry& reg = Reg();
    size_t n = 0;
    for (auto& w : reg.workers)
        if (!w.finished->load()) ++n;
    return n;
}

}  // namespace eng
