/*
 * Drives the collector from end to end over real HTTP on the loopback address. A client posts
 * event lines, the server checks them and keeps the good ones in an on-disk spool, and a writer
 * moves them from there to a fake warehouse. Delivery happens after the answer to the post, so
 * tests wait for rows with Eventually. Tests adjust `settings_` before Start, which builds the
 * parts from it. Stop followed by Start on the same spool path plays a collector that was
 * restarted.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "Eventually.h"
#include "FreshDir.h"
#include "collector/CollectorMetrics.h"
#include "collector/CollectorServer.h"
#include "collector/Spool.h"
#include "collector/WarehouseWriter.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;
using namespace collector;
using namespace std::chrono_literals;

// A ClickHouse stand-in on 127.0.0.1: takes INSERT ... FORMAT JSONEachRow posts (or fails
// them while down) and keeps the rows by table.
class FakeWarehouse {
public:
    FakeWarehouse() {
        server_.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's threads while the test reads rows and switches `down_`,
            // so both are touched only under the mutex.
            std::lock_guard lock(mutex_);
            // Fails before the body is looked at, so a refused insert leaves no rows and a later
            // retry cannot double them.
            if (down_) {
                res.status = 500;
                res.set_content("Code: 210, Connection refused", "text/plain");
                return;
            }
            if (req.get_header_value("Authorization").empty()) {
                res.status = 403;
                return;
            }
            const std::string query = req.get_param_value("query");
            // `INSERT INTO ` is 12 characters long, so the table name starts at index 12 and runs
            // to the next space, giving for example `default.dealer_events_firebase`.
            const std::string table = query.substr(12, query.find(' ', 12) - 12);
            std::size_t start = 0;
            while (start < req.body.size()) {
                // Rows are expected to end in a newline each, so after the last one `start` equals
                // the body's size and the loop ends.
                const std::size_t end = req.body.find('\n', start);
                rows_[table].push_back(nlohmann::json::parse(req.body.substr(start, end - start)));
                start = end + 1;
            }
        });
        // Bound here and not on the thread, so the port is known to Url() as soon as the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeWarehouse() {
        // Stopping makes the listening call return; without it the join would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void SetDown(bool down) {
        std::lock_guard lock(mutex_);
        down_ = down;
    }
    std::vector<nlohmann::json> Rows(const std::string& table) {
        std::lock_guard lock(mutex_);
        // Returns a copy made under the lock, as the server may append while the test looks at it.
        // A table that has had no insert yields an empty vector.
        return rows_[table];
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    bool down_ = false;
    std::map<std::string, std::vector<nlohmann::json>> rows_;
};

// Builds one valid event line. The id has to be the run and the sequence number joined by a dash,
// so run \"r1\" with 9 gives \"r1-9\". An empty `install` leaves the key out altogether, instead
// of sending an empty value.
std::string Line(const std::string& run, int seq, const std::string& name = "GamePlayStarted",
                 const std::string& install = "0123456789abcdef0123456789abcdef") {
    // The ordered variant keeps the keys in the order they are set; plain json would sort them.
    nlohmann::ordered_json line;
    line["id"] = run + "-" + std::to_string(seq);
    if (!install.empty())
        line["install"] = install;
    line["run"] = run;
    line["seq"] = seq;
    line["t"] = 1.5;
    line["wall"] = 1798437356867;
    line["backend"] = "firebase";
    line["name"] = name;
    line["params"] = nlohmann::json::array({{{"name", "Ads"}, {"text", "BANNER"}}});
    return line.dump();
}

class CollectorServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        // The test's name is part of the folder, so two tests never share a spool.
        spoolPath_ = (FreshDir(std::string("spool_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
                      "spool.sqlite")
                         .string();
        Remove();
        // Port 0 lets the system pick a free port; Start asks the server which one it got.
        settings_.port = 0;
        settings_.warehouse = {warehouse_.Url(), "dealer", "not-a-real-secret"};
        // Millisecond waits keep the tests short, above all the one that brings the warehouse back
        // after failures.
        settings_.writer.firstRetry = 10ms;
        settings_.writer.maxRetry = 40ms;
        settings_.writer.idle = 10ms;
        settings_.writer.timeoutSeconds = 5;
        settings_.threads = 4;
    }
    void TearDown() override {
        Stop();
        Remove();
    }
    void Remove() {
        // SQLite may leave a write-ahead log and a shared-memory file beside the database, and
        // they have to go with it. Removing a file that does not exist is not an error.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(spoolPath_ + suffix);
    }
    // Builds the parts in order of need: the writer works on the spool, and the server on both.
    // Binding comes before the thread and the client, because the client needs the port.
    void Start() {
        std::string error;
        spool_ = Spool::Open(spoolPath_, &error);
        ASSERT_TRUE(spool_) << error;
        writer_ = std::make_unique<WarehouseWriter>(*spool_, settings_.warehouse, settings_.writer,
                                                    metrics_);
        server_ = std::make_unique<CollectorServer>(settings_, *spool_, *writer_, metrics_);
        ASSERT_TRUE(server_->Bind(&error)) << error;
        thread_ = std::thread([this] { server_->Serve(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    }
    // Takes the parts down in the reverse order, so none outlives what it refers to; the serving
    // thread is joined before its server is destroyed. A call with nothing running returns at
    // once, so TearDown can follow a Stop made in the test or a Start that failed early.
    void Stop() {
        if (!server_)
            return;
        server_->Stop();
        thread_.join();
        client_.reset();
        server_.reset();
        writer_.reset();
        spool_.reset();
    }
    // The result is empty when no HTTP answer came back, which is why callers assert on it before
    // reading the status.
    httplib::Result Post(const std::string& body) {
        return client_->Post("/v1/events", body, "application/x-ndjson");
    }

    // Declared first and so destroyed last: the warehouse outlives the writer that posts to it.
    FakeWarehouse warehouse_;
    CollectorSettings settings_;
    CollectorMetrics metrics_;
    std::string spoolPath_;
    std::unique_ptr<Spool> spool_;
    std::unique_ptr<WarehouseWriter> writer_;
    std::unique_ptr<CollectorServer> server_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(CollectorServerTest, KeptLinesReachTheWarehouseAndRefusedOnesAreNamedWithTheReason) {
    Start();
    struct Bad {
        std::string line, reason;
    };
    // Each line is paired with a piece of the reason expected for it. The 9000-character name
    // breaks both the name limit and the line limit, and the size reason is expected, so the size
    // has to be checked first.
    const std::vector<Bad> bad = {
        {"{\"id\":", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {Line("r1", 9).replace(Line("r1", 9).find("r1-9"), 4, "r1-8"), "\"id\" is not \"r1-9\""},
        {Line("r1", 10, "GamePlayStarted", "NOT-HEX"), "\"install\" is not 32 lowercase"},
        {Line("r1", 11, "1stEvent"), "does not start with a letter"},
        {Line("r1", 12, std::string(41, 'a')), "longer than 40 characters"},
        {Line("r1", 13, "Big" + std::string(9000, 'x')), "more than 8192"},
        {"{\"id\":\"r-1\",\"run\":\"r\",\"seq\":1,\"t\":1,\"backend\":\"other\",\"name\":\"A\","
         "\"params\":[]}",
         "\"backend\" is not"},
        {"{\"id\":\"r-1\",\"run\":\"r\",\"seq\":1,\"t\":1,\"backend\":\"engine\",\"name\":\"A\","
         "\"params\":{}}",
         "\"params\" is not an array"},
    };
    std::string body = Line("r1", 1) + "\n" + Line("r1", 2) + "\n";
    for (const auto& b : bad)
        body += b.line + "\n";
    // It also ends the body without a newline, so the last line must count even when it is not
    // terminated.
    body += Line("old", 1, "GamePlayStarted", "");  // a line of a game without install ids
    auto result = Post(body);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    const auto answer = nlohmann::json::parse(result->body);
    // The two lines at the start and the one at the end; bad lines in between do not cost the good
    // ones their place.
    EXPECT_EQ(answer["accepted"], 3);
    ASSERT_EQ(answer["refused"].size(), bad.size());
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_EQ(answer["refused"][i]["line"], i + 3);
        EXPECT_NE(answer["refused"][i]["reason"].get<std::string>().find(bad[i].reason),
                  std::string::npos)
            << answer["refused"][i]["reason"] << " for line " << i + 3;
    }
    // The 200 only says the lines were kept; the rows arrive later, from the writer.
    ASSERT_TRUE(
        Eventually([&] { return warehouse_.Rows("default.dealer_events_firebase").size() == 3; }));
    const auto rows = warehouse_.Rows("default.dealer_events_firebase");
    EXPECT_EQ(rows[0]["id"], "r1-1");
    EXPECT_EQ(rows[0]["install"], "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(rows[0]["wall_ms"], 1798437356867);
    // The params travel as a string that itself holds JSON, so they are parsed a second time here.
    EXPECT_EQ(nlohmann::json::parse(rows[0]["params"].get<std::string>())[0]["text"], "BANNER");
    EXPECT_EQ(rows[2]["id"], "old-1");
    EXPECT_EQ(rows[2]["install"], "");
    // The spool may be cleared a moment after the rows appear in the warehouse, so this waits too.
    EXPECT_TRUE(Eventually([&] { return spool_->Events() == 0; }));
}

TEST_F(CollectorServerTest, GzipIsTakenAndABatchTooLargeBeforeOrAfterUnpackingIsRefused) {
    // The limit is 65536 bytes. The 1 MiB body below is 16 times that once unpacked, and the 100
    // KiB one exceeds it as sent, so each of the two size checks is reached.
    settings_.maxBatchBytes = 64 * 1024;
    Start();
    client_->set_compress(true);
    auto packed = Post(Line("r", 1) + "\n" + Line("r", 2) + "\n");
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->status, 200);
    EXPECT_EQ(nlohmann::json::parse(packed->body)["accepted"], 2);
    // A few KiB packed that unpack to 1 MiB.
    auto bomb = Post(std::string(1 << 20, ' '));
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->status, 413);
    client_->set_compress(false);
    auto large = Post(std::string(100 * 1024, '\n'));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
}

TEST_F(CollectorServerTest, AnInstallOverItsRateIsToldToWaitAndOthersGoOn) {
    // A bucket of 3 hit by a batch of 4 goes to -1. The refill is slow enough that the same
    // install's next post, sent straight after, is refused.
    settings_.installRate = 0.5;
    settings_.installBurst = 3;
    Start();
    const std::string a = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      b = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
    std::string four;  // more than the burst: let through, leaving the bucket in debt
    for (int i = 1; i <= 4; ++i)
        four += Line("ra", i, "GamePlayStarted", a) + "\n";
    auto first = Post(four);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    auto again = Post(Line("ra", 5, "GamePlayStarted", a));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 429);
    EXPECT_GE(std::stoi(again->get_header_value("Retry-After")), 1);
    // Buckets are kept by install, so the debt of `a` does not hold up `b`.
    auto other = Post(Line("rb", 1, "GamePlayStarted", b));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
    // Four events of `a` and one of `b`; the event answered with 429 was not kept and must be sent
    // again by the client.
    ASSERT_TRUE(
        Eventually([&] { return warehouse_.Rows("default.dealer_events_firebase").size() == 5; }));
}

TEST_F(CollectorServerTest, WhileTheWarehouseIsDownTheSpoolKeepsEverythingUpToItsCapThen503) {
    warehouse_.SetDown(true);
    // A line is about 194 bytes and a batch has three, so this cap is reached after a few batches.
    // With the warehouse down, nothing leaves the spool in the meantime.
    settings_.maxSpoolBytes = 2000;
    settings_.retryAfterSeconds = 7;
    Start();
    int seq = 0;
    for (;;) {
        std::string body;
        for (int i = 0; i < 3; ++i)
            body += Line("rd", ++seq) + "\n";
        auto result = Post(body);
        ASSERT_TRUE(result);
        if (result->status == 503) {
            EXPECT_EQ(result->get_header_value("Retry-After"), "7");
            // A batch is refused as a whole. If the batch ending at 12 gets the 503, `seq` returns
            // to 9, the last event that was acknowledged.
            seq -= 3;  // this batch was not kept
            break;
        }
        ASSERT_EQ(result->status, 200);
        // Ends the test if the cap is never applied, as the loop would otherwise go on posting.
        ASSERT_LT(seq, 100) << "the spool's cap never applied";
    }
    EXPECT_EQ(spool_->Events(), static_cast<std::uint64_t>(seq));
    EXPECT_TRUE(warehouse_.Rows("default.dealer_events_firebase").empty());
    auto health = client_->Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503);

    // A collector killed now keeps what it acknowledged: a new one finds it in the spool.
    Stop();
    warehouse_.SetDown(false);
    Start();
    // The rows are read right after this without another wait, which relies on events leaving the
    // spool only once the warehouse has them.
    ASSERT_TRUE(Eventually([&] { return spool_->Events() == 0; }));
    const auto rows = warehouse_.Rows("default.dealer_events_firebase");
    // An equal count means nothing acknowledged was lost or written twice across the restart, and
    // the last id shows the order was kept.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(seq));
    EXPECT_EQ(rows.back()["id"], "rd-" + std::to_string(seq));
    // With the spool drained there is room below the cap again, so posts are accepted.
    auto after = Post(Line("rd", seq + 1));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

TEST_F(CollectorServerTest, MetricsCountWhatHappenedInPrometheusText) {
    Start();
    ASSERT_TRUE(Post(Line("rm", 1) + "\n{oops\n"));
    // The insert happens after the answer to the post; without this wait its count and timing
    // could still be missing from the text.
    ASSERT_TRUE(Eventually([&] { return metrics_.WrittenEvents() == 1; }));
    auto result = client_->Get("/metrics");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    const std::string& text = result->body;
    // The newline in the expected text pins the whole value: without it, a count of 10 would match
    // as well.
    EXPECT_NE(text.find("dealer_collector_events_accepted_total 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("dealer_collector_events_refused_total{reason=\"not_json\"} 1\n"),
              std::string::npos);
    // Only the post is counted, so the request for the metrics is not yet part of its own answer.
    EXPECT_NE(text.find("dealer_collector_requests_total{code=\"200\"} 1\n"), std::string::npos);
    EXPECT_NE(text.find("dealer_collector_insert_seconds_count 1\n"), std::string::npos);
    // The warehouse password set in SetUp must not show up in text that is served to others.
    EXPECT_EQ(text.find("not-a-real-secret"), std::string::npos);

    // The checks above have already run; only the syntax check by the outside tool depends on it
    // being installed.
    if (std::system("command -v promtool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "promtool (Debian's prometheus) is not installed";
    const std::string file = spoolPath_ + ".metrics";
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_TRUE(out);
        std::fwrite(text.data(), 1, text.size(), out);
        // Closing writes out the buffered text before the shell opens the file for promtool.
        std::fclose(out);
    }
    EXPECT_EQ(std::system(("promtool check metrics < " + file + " >/dev/null 2>&1").c_str()), 0);
    fs::remove(file);
}

TEST_F(CollectorServerTest, TheDashboardIsForThisMachineAndAsksForItsPasswordWhenGivenOne) {
    settings_.dashboardPassword = "open sesame";
    Start();
    auto without = client_->Get("/dashboard");
    ASSERT_TRUE(without);
    EXPECT_EQ(without->status, 401);
    // The client sends these credentials with every later request, so the 404 and 400 below come
    // from the parameters and not from the login.
    client_->set_basic_auth("dashboard", "open sesame");
    auto with = client_->Get("/dashboard");
    ASSERT_TRUE(with);
    EXPECT_EQ(with->status, 200);
    EXPECT_NE(with->body.find("data-chart=\"funnel\""), std::string::npos);
    // A chart has to match a known name exactly, so a known-looking start with extra text after it
    // is not found.
    auto unknown = client_->Get("/dashboard/data?chart=users;DROP&from=0&to=10");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    // The chart is a known one here, so the 400 is about the range: `from` decodes to `1 OR 1`,
    // which is not a number.
    auto badRange = client_->Get("/dashboard/data?chart=funnel&from=1%20OR%201&to=10");
    ASSERT_TRUE(badRange);
    EXPECT_EQ(badRange->status, 400);
}

}  // namespace
