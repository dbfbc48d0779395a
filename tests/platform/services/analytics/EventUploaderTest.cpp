#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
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

// A warehouse stand-in on 127.0.0.1 that accepts, rejects or hangs as told and keeps the
// rows it accepted by table.
class Warehouse {
public:
    // Accept is the mode that stores rows; the other two leave nothing behind, so Rows() shows
    // just what was accepted.
    enum class Mode { Accept, Reject, Hang };

    Warehouse() {
        server_.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
            // Read once, so a SetMode call from the test thread cannot change the mode halfway
            // through a request.
            const Mode mode = mode_;
            if (mode == Mode::Hang) {
                // The request timeout in Settings is 0.3 s, so the uploader has given up long
                // before these 1.5 s are over. The late 200 stores no rows.
                std::this_thread::sleep_for(1500ms);  // longer than the uploader waits
                res.status = 200;
                return;
            }
            if (mode == Mode::Reject) {
                res.status = 500;
                ++rejected_;
                return;
            }
            // One lock covers the query and the whole batch, so Rows() cannot return half of a
            // batch. The status is left unset, which httplib sends as 200.
            std::lock_guard lock(mutex_);
            queries_.push_back(req.get_param_value("query"));
            size_t start = 0;
            while (start < req.body.size()) {
                size_t end = req.body.find('\n', start);
                rows_.push_back(nlohmann::json::parse(req.body.substr(start, end - start)));
                start = end + 1;
            }
        });
        // Binds before starting the thread, so Url() has its port when the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~Warehouse() {
        // Ends the blocking listen_after_bind, without which the join would not return.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void SetMode(Mode mode) { mode_ = mode; }
    std::vector<nlohmann::json> Rows() {
        std::lock_guard lock(mutex_);
        return rows_;
    }
    std::vector<std::string> Queries() {
        std::lock_guard lock(mutex_);
        return queries_;
    }
    int Rejected() const { return rejected_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Mode and reject count are atomic because the test thread and the server's threads use them
    // without the mutex.
    std::atomic<Mode> mode_{Mode::Accept};
    std::atomic<int> rejected_{0};
    std::mutex mutex_;
    // One entry per accepted insert, so the size is also the number of batches stored.
    std::vector<std::string> queries_;
    std::vector<nlohmann::json> rows_;
};

// A port that accepts connections and closes them at once, as a dropped connection does.
class DroppingPort {
public:
    DroppingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port asked for is 0 and the system picks a free one; getsockname below
        // reads back which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        // The port comes back in network byte order and must be converted before it goes into the
        // URL.
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 8);
        thread_ = std::thread([this] {
            for (;;) {
                // Blocks until a client connects; a negative result, as after the destructor shuts
                // the socket down, ends the thread.
                int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0)
                    return;
                ++dropped_;
                ::close(client);
            }
        });
    }
    ~DroppingPort() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Dropped() const { return dropped_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<int> dropped_{0};
    std::thread thread_;
};

// Waits on the uploader's real thread, up to a generous limit.
class EventUploaderTest : public EventLogFixture {
protected:
    EventUploaderTest() : EventLogFixture("upload_") {}
    // Short waits keep the retries quick: the pause between attempts is set to start at 20 ms and
    // stay within 80 ms, and an unanswered request fails after 0.3 s.
    EventUploadSettings Settings(const std::string& url) {
        EventUploadSettings s;
        s.url = url;
        s.straightToWarehouse = true;  // these tests play ClickHouse; the collector's are apart
        s.batchEvents = 4;
        s.requestTimeoutSeconds = 0.3;
        s.idleInterval = 20ms;
        s.firstRetry = 20ms;
        s.maxRetry = 80ms;
        return s;
    }
    // On failure this reports the reason and returns null, since ASSERT does not work in a
    // function with a return value.
    std::unique_ptr<EventUploader> Start(const std::string& url) {
        std::string error;
        auto uploader = EventUploader::Start(folder_, Settings(url), &error);
        EXPECT_TRUE(uploader) << error;
        return uploader;
    }
};

TEST_F(EventUploaderTest, BatchesReachTheWarehouseAsJsonRowsOfTheBackEndsTable) {
    Warehouse warehouse;
    Send(10);
    auto uploader = Start(warehouse.Url());
    ASSERT_TRUE(Eventually([&] { return warehouse.Rows().size() == 10; }));
    EXPECT_EQ(warehouse.Queries().front(), "INSERT INTO dealer_events_firebase FORMAT JSONEachRow");
    EXPECT_EQ(warehouse.Queries().size(), 3u);  // batches of 4, 4 and 2
    const auto rows = warehouse.Rows();
    // Ids count from 1 and names from 0, so the tenth row is Event_9. The index checks also need
    // the batches to arrive in log order.
    EXPECT_EQ(rows[0]["id"], "run-1");
    EXPECT_EQ(rows[9]["name"], "Event_9");
    EXPECT_EQ(rows[9]["t"], 3.5);
    // params is a string column holding JSON text, so it is parsed a second time.
    EXPECT_EQ(nlohmann::json::parse(rows[9]["params"].get<std::string>())[0]["text"], "test");
    // The server stores the rows before its answer gets back, so the acknowledged count can lag
    // behind Rows() and needs a wait of its own.
    EXPECT_TRUE(Eventually([&] { return uploader->Acknowledged() == 10; }));
}

TEST_F(EventUploaderTest, RejectedAndHangingAttemptsAreRetriedAndLoseNothing) {
    Warehouse warehouse;
    warehouse.SetMode(Warehouse::Mode::Reject);
    Send(3);
    auto uploader = Start(warehouse.Url());
    // Waiting for a second rejection proves that the uploader tried again after the first.
    ASSERT_TRUE(Eventually([&] { return warehouse.Rejected() >= 2; }));
    warehouse.SetMode(Warehouse::Mode::Hang);
    ASSERT_TRUE(Eventually([&] { return uploader->Failures() >= 3; }));
    // Neither mode so far stores rows, so the events must still come from the log once the
    // warehouse accepts.
    EXPECT_TRUE(warehouse.Rows().empty());
    warehouse.SetMode(Warehouse::Mode::Accept);
    ASSERT_TRUE(Eventually([&] { return warehouse.Rows().size() >= 3; }));
    const auto rows = warehouse.Rows();
    EXPECT_EQ(rows.front()["id"], "run-1");
    EXPECT_EQ(rows.back()["id"], "run-3");
}

TEST_F(EventUploaderTest, ADroppedConnectionIsAFailureAndTheCursorStaysPut) {
    DroppingPort port;
    Send(2);
    auto uploader = Start(port.Url());
    ASSERT_TRUE(Eventually([&] { return uploader->Failures() >= 2; }));
    EXPECT_EQ(uploader->Acknowledged(), 0u);
    // With nothing acknowledged the saved cursor still equals a default position, so a later
    // uploader would begin with the first event.
    EXPECT_EQ(EventUploader::LoadCursor(folder_, "firebase"), EventLogReader::Position{});
}

TEST_F(EventUploaderTest, ANewUploaderGoesOnFromTheAcknowledgedCursor) {
    Warehouse warehouse;
    Send(5);
    {
        auto uploader = Start(warehouse.Url());
        // Waits for the acknowledgement and not just for the rows, because the next uploader goes
        // on from the acknowledged position.
        ASSERT_TRUE(Eventually([&] { return uploader->Acknowledged() == 5; }));
    }
    Send(2);
    auto again = Start(warehouse.Url());
    ASSERT_TRUE(Eventually([&] { return again->Acknowledged() == 2; }));
    const auto rows = warehouse.Rows();
    ASSERT_EQ(rows.size(), 7u);
    // Five rows came from the first uploader, so index 5 is the first from the second. run-6
    // there, with seven rows in total, shows that nothing was skipped or sent twice.
    EXPECT_EQ(rows[5]["id"], "run-6");
}

TEST_F(EventUploaderTest, BadSettingsAreRefusedWithTheReason) {
    std::string error;
    EXPECT_FALSE(EventUploader::Start(folder_, Settings("file:///etc/passwd"), &error));
    EXPECT_NE(error.find("not an http(s) address"), std::string::npos);
    // The address is well formed this time, leaving the table prefix as the reason for the
    // refusal.
    auto settings = Settings("http://127.0.0.1:1");
    settings.tablePrefix = "t; DROP TABLE x";
    EXPECT_FALSE(EventUploader::Start(folder_, settings, &error));
    EXPECT_NE(error.find("not a plain name"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(EventUploaderTest, CatchingUpAtExitWaitsForTheWarehouseOrGivesUp) {
    Warehouse warehouse;
    auto uploader = Start(warehouse.Url());
    Send(9);
    // The 20 seconds are an upper limit. A true result means the log is delivered, so the rows are
    // counted at once without polling.
    EXPECT_TRUE(uploader->CatchUp(std::chrono::seconds(20)));
    EXPECT_EQ(warehouse.Rows().size(), 9u);

    // Switched before the next event is logged, so that event cannot be accepted first. Retries at
    // most 80 ms apart keep failing until the 300 ms run out.
    warehouse.SetMode(Warehouse::Mode::Reject);
    Send(1);
    EXPECT_FALSE(uploader->CatchUp(std::chrono::milliseconds(300)));
}

}  // namespace
