/*
 * Runs an event uploader against a small HTTP server on the loopback address and checks what
 * reaches it. A test puts events in a log folder with Send, starts an uploader on that folder and
 * waits until the uploader's counters or the server's show the expected state. The server answers
 * on its own threads from a script of replies, so its records are read back through locked copies.
 * The cursor saved in the folder links one uploader to the next and is checked both after success
 * and after a refusal.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "EventLogFixture.h"
#include "Eventually.h"
#include "platform/core/Log.h"
#include "platform/services/analytics/EventLog.h"
#include "platform/services/analytics/EventRecorder.h"
#include "platform/services/analytics/EventUploader.h"
#include "platform/services/analytics/FirebaseAnalyticsClient.h"

namespace {

namespace fs = std::filesystem;
using namespace eng;
using namespace std::chrono_literals;

// A collector stand-in on 127.0.0.1: answers each POST /v1/events with the next scripted
// status (then 200), and keeps the bodies it answered 200 and the client ports it saw.
class FakeCollector {
public:
    // An aggregate with defaults, so a script can leave out the tail: {500} means status 500 with
    // no Retry-After header and no padding.
    struct Reply {
        int status = 200;
        std::string retryAfter;
        std::size_t bodyBytes = 0;  // of padding in the answer
    };

    FakeCollector() {
        server_.Post("/v1/events", [this](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            {
                // Batches may be posted side by side and are handled on the server's threads, so
                // taking the next reply and recording the post happen under one lock.
                std::lock_guard lock(mutex_);
                ports_.insert(req.remote_port);
                ++posts_;
                // With the script used up, the reply keeps its default status 200.
                if (!script_.empty()) {
                    reply = script_.front();
                    script_.erase(script_.begin());
                }
                if (reply.status == 200)
                    bodies_.push_back(req.body);
            }
            res.status = reply.status;
            if (!reply.retryAfter.empty())
                res.set_header("Retry-After", reply.retryAfter);
            res.set_content("{\"accepted\":0,\"refusedCount\":0,\"refused\":[]}" +
                                std::string(reply.bodyBytes, ' '),
                            "application/json");
        });
        // Binding comes before the thread starts, so the port is known and Url() is usable once
        // the constructor returns. listen_after_bind blocks until stop(), hence the thread.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeCollector() {
        // stop() makes listen_after_bind return; joining first would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Script(std::vector<Reply> replies) {
        std::lock_guard lock(mutex_);
        script_ = std::move(replies);
    }
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    int Posts() {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    // A kept-alive connection holds its client port from one post to the next, so the number of
    // distinct ports stands for the number of connections.
    std::size_t Connections() {
        std::lock_guard lock(mutex_);
        return ports_.size();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Reply> script_;
    std::vector<std::string> bodies_;
    std::set<int> ports_;
    int posts_ = 0;
};

std::size_t Lines(const std::vector<std::string>& bodies) {
    std::size_t lines = 0;
    for (const auto& body : bodies)
        lines += static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n'));
    return lines;
}

class EventUploaderCollectorTest : public EventLogFixture {
protected:
    EventUploaderCollectorTest() : EventLogFixture("collector_upload_") {}
    // The waits are a few milliseconds so that retries fit in a test. A failed start is reported
    // with EXPECT because ASSERT cannot be used in a function that returns a value; the caller
    // then gets null.
    std::unique_ptr<EventUploader> Start(const std::string& url, std::size_t batchEvents = 4) {
        EventUploadSettings s;
        s.url = url;
        s.batchEvents = batchEvents;
        s.requestTimeoutSeconds = 2;
        s.idleInterval = 20ms;
        s.firstRetry = 20ms;
        s.maxRetry = 80ms;
        std::string error;
        auto uploader = EventUploader::Start(folder_, s, &error);
        EXPECT_TRUE(uploader) << error;
        return uploader;
    }
    // Binary mode leaves the bytes untouched, so the size of this text can be compared with a byte
    // offset.
    std::string Logged() {
        std::string text;
        for (const auto& segment : EventLog::Segments(folder_, "firebase")) {
            std::ifstream in(segment, std::ios::binary);
            text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return text;
    }
};

// Sorted lines of a text.
std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(EventUploaderCollectorTest, TheLoggedLinesGoInBatchesOverKeptAliveConnections) {
    FakeCollector collector;
    Send(40);
    // Declared after the collector, the uploader is destroyed first, while the server can still
    // answer.
    auto uploader = Start(collector.Url());
    ASSERT_TRUE(Eventually([&] { return uploader->Acknowledged() == 40; }));
    const auto bodies = collector.Bodies();
    ASSERT_EQ(bodies.size(), 10u);  // 4 lines each
    std::string all;
    for (const auto& body : bodies)
        all += body;
    // Batches sent side by side may arrive in any order, so the two texts are compared as sorted
    // lines.
    EXPECT_EQ(SortedLines(all), SortedLines(Logged()));  // the lines exactly as logged
    // Four batches side by side, on connections kept for the next four.
    EXPECT_LE(collector.Connections(), 4u);
    EXPECT_EQ(EventUploader::LoadCursor(folder_, "firebase").offset, Logged().size());
}

TEST_F(EventUploaderCollectorTest, AnAnswerPastTheBodyCapIsStillASuccessWhenItsStatusIs2xx) {
    FakeCollector collector;
    // 3u << 20 is 3,145,728 spaces after the JSON, which make the answer long but keep it valid.
    collector.Script({{200, "", 3u << 20}});
    Send(3);
    auto uploader = Start(collector.Url());
    ASSERT_TRUE(uploader->CatchUp(20s));
    EXPECT_EQ(uploader->Acknowledged(), 3u);
    EXPECT_EQ(uploader->Failures(), 0u);
    EXPECT_EQ(collector.Posts(), 1);  // not sent again
}

TEST_F(EventUploaderCollectorTest, ThrottledOrFullTheGameKeepsItsEventsAndSendsThemLater) {
    FakeCollector collector;
    // Three refusals use up the script and the fourth post gets the default 200, which gives the
    // four posts and three failures expected below.
    collector.Script({{503, "1"}, {429, "1"}, {500}});
    Send(3);
    auto uploader = Start(collector.Url());
    ASSERT_TRUE(Eventually([&] { return collector.Posts() >= 1; }));
    // No 200 comes before the fourth post, so the cursor read after the first one must still be
    // the default position.
    EXPECT_EQ(EventUploader::LoadCursor(folder_, "firebase"), EventLogReader::Position{});
    ASSERT_TRUE(Eventually([&] { return uploader->Acknowledged() == 3; }));
    EXPECT_EQ(collector.Posts(), 4);
    EXPECT_EQ(uploader->Failures(), 3u);
    EXPECT_EQ(Lines(collector.Bodies()), 3u);
}

TEST_F(EventUploaderCollectorTest, AnUploaderKilledMidwayGoesOnFromItsCursorAndResendsOnlyTheRest) {
    FakeCollector collector;
    Send(6);
    {
        // The end of the block destroys this uploader, so the next one starts with counters of its
        // own and the folder's saved cursor.
        auto uploader = Start(collector.Url());
        ASSERT_TRUE(Eventually([&] { return uploader->Acknowledged() == 6; }));
    }
    Send(2);
    auto again = Start(collector.Url());
    ASSERT_TRUE(Eventually([&] { return again->Acknowledged() == 2; }));
    // Six lines and then two make 8; a second uploader starting from the beginning would bring it
    // to 6 + 8 = 14.
    EXPECT_EQ(Lines(collector.Bodies()), 8u);
}

}  // namespace
