#pragma once
// An in-process HTTP server on a free localhost port for tests of web requests: each path
// answers with what the test set, and every request is counted in arrival order.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LocalWebServer {
public:
    // Answers a request (path and query as given), on the server's thread.
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit LocalWebServer(Handler handler) : _handler(std::move(handler)) {
        _server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(_mu);
                _requests.push_back(req.target.empty() ? req.path : req.target);
            }
            _handler(req, res);
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        for (int i = 0; i < 500 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~LocalWebServer() {
        _server.stop();
        if (_thread.joinable()) _thread.join();
    }
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    int Port() const { return _port; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::vector<std::string> Requests() const {
        std::lock_guard<std::mutex> lock(_mu);
        return _requests;
    }

private:
    Handler _handler;
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mu;
    std::vector<std::string> _requests;
};

}  // namespace testing_support
