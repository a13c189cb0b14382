// The web GET against a local server: answers arrive only through the main-thread queue, error
// statuses, unreachable hosts, bad addresses, time-outs and oversized bodies all fail cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/web/WebRequest.h"
#include "tests/support/LocalWebServer.h"

namespace {

using testing_support::LocalWebServer;

// Drains the main-thread queue (as the frame loop does) until the request is answered.
bool WaitFor(const eng::WebRequest& r, double seconds = 10) {
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r.Done() && std::chrono::steady_clock::now() < end) {
        // Answers are delivered from this queue, so sleeping without draining would run into the
        // limit even after the server had replied.
        eng::MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return r.Done();
}

// Serves one path for each outcome under test; a path it doesn't know, such as /boom, gets status
// 500 with no body.
void Answer(const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/ok") {
        res.set_content("a,b\n1,2\n", "text/csv");
    } else if (req.path == "/missing") {
        res.status = 404;
        res.set_content("nope", "text/plain");
    } else if (req.path == "/moved") {
        res.set_redirect("/ok");
    } else if (req.path == "/big") {
        res.set_content(std::string(4096, 'x'), "text/plain");
    } else if (req.path == "/slow") {
        // Well above the 100 ms read time-out used below, so a slow machine can't turn the
        // time-out into a success.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        res.set_content("late", "text/plain");
    } else if (req.path == "/empty") {
        res.status = 200;
    } else {
        res.status = 500;
    }
}

TEST(WebRequestTest, AnswerIsDeliveredOnTheMainThreadOnly) {
    LocalWebServer server(Answer);
    bool called = false;
    bool onMain = false;
    // The callback writes to locals by reference, so the request has to be answered before the
    // test returns.
    auto req = eng::WebRequest::Get(server.Origin() + "/ok?format=csv&gid=0", [&](const eng::WebResult& r) {
        called = true;
        onMain = eng::MainThread::IsMainThread();
        EXPECT_EQ(r.body, "a,b\n1,2\n");
    });
    // However long the worker takes, nothing shows until the queue is drained.
    for (int i = 0; i < 200 && server.Requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The server has seen the request by now; the pause lets the worker receive the answer, so
    // that Done() staying false shows it is held back by the queue and not by the network.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(req->Done());
    ASSERT_TRUE(WaitFor(*req));
    EXPECT_TRUE(called);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(req->Result().ok);
    EXPECT_EQ(req->Result().status, 200);
    EXPECT_TRUE(req->Result().error.empty());
    ASSERT_EQ(server.Requests().size(), 1u);
    // The query string must reach the server unchanged.
    EXPECT_EQ(server.Requests()[0], "/ok?format=csv&gid=0");
}

// An error status makes the request fail but keeps its status and body, as the 404 with "nope"
// shows. A redirect is followed, so /moved reports the status and body of /ok. An empty body with
// status 200 is a success.
TEST(WebRequestTest, AnswersOfTheServer) {
    LocalWebServer server(Answer);
    struct Case {
        const char* path;
        bool ok;
        int status;
        const char* body;
        const char* error;
    } cases[] = {
        {"/missing", false, 404, "nope", "HTTP 404"},
        {"/boom", false, 500, "", "HTTP 500"},
        {"/moved", true, 200, "a,b\n1,2\n", ""},
        {"/empty", true, 200, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto req = eng::WebRequest::Get(server.Origin() + c.path);
        ASSERT_TRUE(WaitFor(*req));
        EXPECT_EQ(req->Result().ok, c.ok);
        EXPECT_EQ(req->Result().status, c.status);
        EXPECT_EQ(req->Result().body, c.body);
        EXPECT_EQ(req->Result().error, c.error);
    }
}

// The addresses are empty, without a host, of another scheme, or without a scheme. Each is refused
// inside Get, so Done() is true before any drain and status 0 says that no HTTP answer came.
TEST(WebRequestTest, AddressesThatCantBeRequestedFailAtOnce) {
    for (const char* url : {"", "/spreadsheets/d/x/export?format=csv&gid=0", "ftp://127.0.0.1/x", "http://", "localhost:80/x"}) {
        SCOPED_TRACE(url);
        bool called = false;
        auto req = eng::WebRequest::Get(url, [&](const eng::WebResult&) { called = true; });
        EXPECT_TRUE(req->Done());
        EXPECT_FALSE(req->Result().ok);
        EXPECT_FALSE(req->Result().error.empty());
        EXPECT_EQ(req->Result().status, 0);
        // The callback still comes from the queue, like every other answer.
        EXPECT_FALSE(called);
        eng::MainThread::Drain();
        EXPECT_TRUE(called);
    }
}

TEST(WebRequestTest, NoServerTimeOutAndOversizedBodyFail) {
    int closedPort = 0;
    {
        // Started only to obtain a port number; the inner scope stops the server again, so nothing
        // should be listening there when the request is made.
        LocalWebServer gone(Answer);
        closedPort = gone.Port();
    }
    auto refused = eng::WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/ok");
    ASSERT_TRUE(WaitFor(*refused));
    EXPECT_FALSE(refused->Result().ok);
    EXPECT_EQ(refused->Result().status, 0);
    EXPECT_FALSE(refused->Result().error.empty());

    LocalWebServer server(Answer);
    eng::WebOptions quick;
    quick.readTimeoutMs = 100;
    auto slow = eng::WebRequest::Get(server.Origin() + "/slow", {}, quick);
    ASSERT_TRUE(WaitFor(*slow));
    EXPECT_FALSE(slow->Result().ok);
    // Nothing of a failed transfer is passed on as a body, so a caller can't mistake part of an
    // answer for the whole.
    EXPECT_TRUE(slow->Result().body.empty());

    eng::WebOptions small;
    // The /big answer has 4096 bytes, so it passes this limit; the error text quotes the limit,
    // not the size of the answer.
    small.maxBodyBytes = 1000;
    auto big = eng::WebRequest::Get(server.Origin() + "/big", {}, small);
    ASSERT_TRUE(WaitFor(*big));
    EXPECT_FALSE(big->Result().ok);
    EXPECT_TRUE(big->Result().body.empty());
    EXPECT_EQ(big->Result().error, "answer larger than 1000 bytes");
}

}  // namespace
