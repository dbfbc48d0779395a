/*
 * Tests the curl-based HTTP client against servers on the loopback address, so no outside network
 * is needed. Requests are carried out by a worker, and their answers are queued on a
 * MainThreadDispatcher; a callback runs only when the test drains that dispatcher, which the
 * fixture's Wait does in a loop. One helper server offers a page for each kind of answer, and a
 * second socket accepts connections without ever replying, for timeouts and cancellation. The last
 * tests cover shutdown and restart, where outstanding answers must be dropped.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/CurlLibrary.h"

using namespace eng;

namespace {

// A server on 127.0.0.1 with a page per answer the client must handle.
class LocalServer {
public:
    // The pages are registered first, then the port is bound, and only then does the thread start
    // listening. Binding in this thread means port_ is known before Url can be called.
    LocalServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Kind", "greeting");
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Get("/broken",
                    [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // One byte over the cap, sent with its length announced, so the client can tell from the
        // headers that it is too large.
        server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpClient::kMaxBodyBytes + 1, 'x'), "text/plain");
        });
        server_.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            // No length announced: the cap must stop the stream itself.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                // Offers up to 40 pieces of 64 KiB, 2,621,440 bytes in all, which must stay above
                // the cap for the test to mean anything. The loop ends early once the client has
                // hung up.
                const std::string chunk(64 * 1024, 'y');
                for (int i = 0; i < 40 && sink.is_writable(); ++i)
                    sink.write(chunk.data(), chunk.size());
                sink.done();
                return true;
            });
        });
        // Despite its name, the page is 512 bytes below the cap and must be delivered whole.
        server_.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpClient::kMaxBodyBytes - 512, 'z'), "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        server_.Get("/moved-to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/file");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server that has not begun to listen would leave its thread listening.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits until the server reports that it is running, but no longer than the deadline, so a
        // failed start cannot hang the tests.
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes the listening call return, which lets the thread end. It must be joined before
    // the members are destroyed, because destroying a joinable std::thread terminates the program.
    ~LocalServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A socket that listens but never accepts: connections are made and then nothing is said.
class SilentSocket {
public:
    // The port in the address is left at 0, so the system picks a free one, and getsockname reads
    // back which. The kernel completes connections from the listen queue even though accept is not
    // called.
    SilentSocket() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 4);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentSocket() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A port nothing listens on: bound once to learn a free number, then closed.
int RefusedPort() {
    // The number is read before the probe's destructor closes the socket, so the port is closed
    // again when the caller uses it.
    SilentSocket probe;
    return probe.port();
}

// Whether this process has libcurl in its memory map.
bool LibcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    const std::string all{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return all.find(CurlLibrary::kFile) != std::string::npos;
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    // Drains the dispatcher, as frames do, until the answer has arrived (or 20 s passed).
    HttpResponse Wait(std::optional<HttpResponse>& slot) {
        // Callbacks run inside Drain, on this thread, so the slot needs no lock. The short sleep
        // keeps the loop from spinning while the worker is busy.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!slot && std::chrono::steady_clock::now() < deadline) {
            dispatcher.Drain();
            if (!slot)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(slot.has_value()) << "no answer arrived";
        // A missing answer is recorded as a failure and replaced by a default response, so the
        // caller can go on with its own checks.
        return slot.value_or(HttpResponse{});
    }
    // Turns the asynchronous call into one that returns its answer, and checks on the way that the
    // callback runs on the dispatcher's main thread.
    HttpResponse Get(const std::string& url, double timeout = 5.0) {
        std::optional<HttpResponse> slot;
        client->Get(url, timeout, [&](const HttpResponse& r) {
            EXPECT_TRUE(dispatcher.IsMainThread());
            slot = r;
        });
        return Wait(slot);
    }

    // Members are destroyed in reverse order, so the client goes first, while the dispatcher and
    // the server it works with still exist.
    MainThreadDispatcher dispatcher;
    LocalServer server;
    std::unique_ptr<CurlHttpClient> client = std::make_unique<CurlHttpClient>(dispatcher);
};

}  // namespace

TEST_F(CurlHttpClientTest, AnswersWithStatusBodyAndHeaders) {
    const HttpResponse r = Get(server.Url("/ok"));
    EXPECT_EQ(r.outcome, HttpResponse::Outcome::Completed);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    // The server sent "X-Kind"; both spellings must find it, because header names ignore case.
    EXPECT_EQ(r.Header("x-kind"), "greeting");
    EXPECT_EQ(r.Header("X-KIND"), "greeting");
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(client->InFlight(), 0u);
}

TEST_F(CurlHttpClientTest, LibcurlIsLoadedWithTheFirstRequestAndNotBefore) {
    // In a process of its own, started afresh, where no other test has loaded libcurl yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through stderr, and the pattern is looked for there: 0 before the first
    // request, 1 after it. _Exit ends the child at once without running destructors.
    EXPECT_EXIT(
        {
            // Started, stopped and started again (runs, as the service kit does), nothing sent.
            client->Stop();
            client->Start(dispatcher);
            const bool before = LibcurlMapped();
            const int status = Get(server.Url("/ok")).status;
            std::fprintf(stderr, "mapped before %d, status %d, mapped after %d\n", before, status,
                         LibcurlMapped());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "mapped before 0, status 200, mapped after 1");
}

TEST_F(CurlHttpClientTest, HttpErrorsAreCompletedAnswersThatDoNotSucceed) {
    struct Case {
        const char* path;
        int status;
    };
    // A status from the server means the exchange itself worked, so the outcome is Completed. Only
    // Succeeded tells that the answer is an error.
    for (const Case c : {Case{"/missing", 404}, Case{"/broken", 500}}) {
        const HttpResponse r = Get(server.Url(c.path));
        EXPECT_EQ(r.outcome, HttpResponse::Outcome::Completed) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_FALSE(r.Succeeded()) << c.path;
    }
}

TEST_F(CurlHttpClientTest, RefusedPortIsANetworkError) {
    const HttpResponse r = Get("http://127.0.0.1:" + std::to_string(RefusedPort()) + "/");
    EXPECT_EQ(r.outcome, HttpResponse::Outcome::NetworkError);
    // No HTTP answer came, so there is no status, and the reason is found in the error text.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(r.Succeeded());
}

TEST_F(CurlHttpClientTest, ServerThatNeverAnswersTimesOut) {
    SilentSocket silent;
    // The connection itself succeeds, so the 0.3 seconds run out while waiting for a reply. This
    // is what separates it from the refused port above.
    const HttpResponse r = Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/", 0.3);
    EXPECT_EQ(r.outcome, HttpResponse::Outcome::TimedOut);
    EXPECT_FALSE(r.Succeeded());
}

TEST_F(CurlHttpClientTest, BodiesOverTheCapAreDropped) {
    // The first page announces its length and the second does not, so the cap has to hold both for
    // a known size and for a running count.
    for (const char* path : {"/huge", "/huge-chunked"}) {
        const HttpResponse r = Get(server.Url(path));
        EXPECT_EQ(r.outcome, HttpResponse::Outcome::TooLarge) << path;
        EXPECT_TRUE(r.body.empty()) << path;
        EXPECT_FALSE(r.Succeeded()) << path;
    }
    const HttpResponse under = Get(server.Url("/exact"));
    EXPECT_TRUE(under.Succeeded());
    EXPECT_EQ(under.body.size(), HttpClient::kMaxBodyBytes - 512);
}

TEST_F(CurlHttpClientTest, RedirectsAreFollowedOnlyToHttpAddresses) {
    const HttpResponse moved = Get(server.Url("/moved"));
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, "hello");
    EXPECT_EQ(moved.Header("x-kind"), "greeting");  // the last answer's headers only
    // The first address is http and passes the check at the start, so the refusal comes while
    // following the redirect and is a NetworkError. An ftp address given directly is Refused
    // instead.
    const HttpResponse ftp = Get(server.Url("/moved-to-ftp"));
    EXPECT_EQ(ftp.outcome, HttpResponse::Outcome::NetworkError);
    EXPECT_FALSE(ftp.Succeeded());
}

TEST_F(CurlHttpClientTest, PostSendsBodyAndContentType) {
    std::optional<HttpResponse> slot;
    client->Post(server.Url("/echo"), "{\"a\":1}", "application/json", 5.0,
                 [&](const HttpResponse& r) { slot = r; });
    const HttpResponse r = Wait(slot);
    EXPECT_EQ(r.status, 200);
    // The page answers with the content type, a bar and the body, so one comparison covers both.
    EXPECT_EQ(r.body, "application/json|{\"a\":1}");
}

TEST_F(CurlHttpClientTest, OnlyHttpAddressesAreSentAndTheRefusalComesLater) {
    // Covers two foreign schemes, an address without a host, one without a scheme, and one with a
    // space in it.
    for (const char* url : {"ftp://127.0.0.1/", "file:///etc/passwd", "http://", "127.0.0.1/ok",
                            "http://127.0.0.1/a b"}) {
        std::optional<HttpResponse> slot;
        client->Get(url, 1.0, [&](const HttpResponse& r) { slot = r; });
        // Even an address that can be refused at once is answered through the dispatcher, so a
        // caller never has its callback run inside Get.
        EXPECT_FALSE(slot.has_value()) << "answered inside the call: " << url;
        const HttpResponse r = Wait(slot);
        EXPECT_EQ(r.outcome, HttpResponse::Outcome::Refused) << url;
    }
    EXPECT_EQ(client->InFlight(), 0u);
}

TEST_F(CurlHttpClientTest, RequestsRunSideBySide) {
    SilentSocket silent;
    std::optional<HttpResponse> slow, fast;
    client->Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/", 1.0,
                [&](const HttpResponse& r) { slow = r; });
    // Sent second on purpose: if requests waited for one another, this one would be held up until
    // the first had timed out.
    client->Get(server.Url("/ok"), 5.0, [&](const HttpResponse& r) { fast = r; });
    EXPECT_EQ(Wait(fast).status, 200);
    EXPECT_FALSE(slow.has_value()) << "the silent server held the other request back";
    EXPECT_EQ(Wait(slow).outcome, HttpResponse::Outcome::TimedOut);
}

TEST_F(CurlHttpClientTest, DestructionStopsTheWorkerAndDropsOutstandingAnswers) {
    SilentSocket silent;
    bool called = false;
    // 60 seconds is longer than the test may wait, so only the client's shutdown can end this
    // request.
    client->Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/", 60.0,
                [&](const HttpResponse&) { called = true; });
    client->Get(server.Url("/ok"), 5.0, [&](const HttpResponse&) { called = true; });
    // Let the fast answer reach the dispatcher, undrained.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (dispatcher.Pending() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Exactly one answer is queued, the one from /ok; the silent server's request is still open.
    ASSERT_EQ(dispatcher.Pending(), 1u);
    client.reset();  // joins the worker although a request is still waiting
    // The queued answer is still handed to Drain after the client is gone, and it must not reach
    // its callback.
    dispatcher.Drain();
    EXPECT_FALSE(called);
}

TEST_F(CurlHttpClientTest, EachRunAnswersOnItsOwnDispatcherAndNothingCrossesBetweenRuns) {
    SilentSocket silent;
    bool oldRunAnswered = false;
    client->Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/", 60.0,
                [&](const HttpResponse&) { oldRunAnswered = true; });
    client->Stop();  // the run ends with the request still waiting
    // The abandoned request no longer counts, although it was never answered.
    EXPECT_EQ(client->InFlight(), 0u);

    bool betweenRuns = false;
    // Sent while no run is active. It must not be answered now, nor carried over into the run
    // started below.
    client->Get(server.Url("/ok"), 5.0, [&](const HttpResponse&) { betweenRuns = true; });

    MainThreadDispatcher next;
    client->Start(next);
    std::optional<HttpResponse> slot;
    client->Get(server.Url("/ok"), 5.0, [&](const HttpResponse& r) { slot = r; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!slot && std::chrono::steady_clock::now() < deadline) {
        next.Drain();
        // The old dispatcher is drained along with the new one, so an answer that went to the
        // wrong run would set its flag and be noticed.
        dispatcher.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(slot->status, 200);
    EXPECT_FALSE(oldRunAnswered);
    EXPECT_FALSE(betweenRuns);
}
