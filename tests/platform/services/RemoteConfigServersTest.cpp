/*
 * Exercises the file and HTTP configuration servers against real files and a simulated network,
 * then runs servers and a RemoteConfig client through attach and detach. The shared path is Ask:
 * it gives a server one Fetch and steps the world until the callback fills a slot, after which a
 * test checks the answer's kind, entries, error text or retry time. A server built without a world
 * must be attached to one before its fetches are answered, and is detached while that world still
 * exists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/FileConfigServer.h"
#include "platform/services/HttpConfigServer.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ScriptedConfigServer.h"
#include "platform/services/SimulatedHttpClient.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

constexpr float kTick = 0.1f;

// Runs frames until the server's answer arrived: at least 200 frames (20 s of the run's real
// time), and while a file server's reading thread has not answered, until a deadline.
RemoteServerAnswer Ask(World& world, RemoteConfigServer& server) {
    std::optional<RemoteServerAnswer> slot;
    server.Fetch([&](RemoteServerAnswer a) { slot = std::move(a); });
    // Fetch must return before its callback runs, so a caller may finish its own setup after the
    // call; the answer may come only from a later frame.
    EXPECT_FALSE(slot.has_value()) << "answered inside the call";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The limits are joined by "or", so stepping ends without an answer only when both are used
    // up. Simulated frames can pass far faster than a disk read, which is why a frame count alone
    // would give up too early.
    for (int i = 0; !slot && (i < 200 || std::chrono::steady_clock::now() < deadline); ++i) {
        world.Step(kTick);
        std::this_thread::yield();
    }
    EXPECT_TRUE(slot.has_value()) << "no answer";
    // A fatal ASSERT cannot be used in a function that returns a value, so a missing answer is
    // recorded above and a default one is returned instead of reading an empty optional.
    return slot.value_or(RemoteServerAnswer{});
}

// Owns a file for one scope: written on construction, removed on destruction. The name comes from
// the running test, so two objects alive at once in one test would share a path; loops must let
// one go before making the next.
class TempFile {
public:
    explicit TempFile(const std::string& text)
        : path_((fs::temp_directory_path() /
                 ("dealer-remote-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  ".json"))
                    .string()) {
        // The unnamed stream closes at the end of this statement, so the text is flushed before a
        // server opens the path.
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TempFile() { fs::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

TEST(FileConfigServer, ThePublishedDocumentSwitchesOnTheStudiosChoice) {
    World world;
    FileConfigServer server(world.dispatcher(), FileConfigServer::DefaultPath());
    const RemoteServerAnswer a = Ask(world, server);
    ASSERT_EQ(a.kind, RemoteServerAnswer::Kind::Values) << a.error;
    // A key that is not in the document reads false too, so the second list below accepts a switch
    // that is either off or unpublished, while the first needs it present and on.
    auto value = [&a](const std::string& key) {
        for (const auto& [k, v] : a.entries) {
            if (k == key)
                return RemoteValue(v).BooleanValue();
        }
        return false;
    };
    for (const char* on :
         {"New_Banner_Ad_Active", "New_BigBanner_Ad_Active", "New_ShowRateUSButton",
          "New_ShowMoreGamesButton", "New_AppOpen_Ad_Active", "New_CarPurchasedWithCoinsAD_Active",
          "New_CarSoldAD_Active", "New_PauseButtonAD_Active", "New_Traveling_Ad_Active"})
        EXPECT_TRUE(value(on)) << on;
    for (const char* off : {"New_AppOpenAd_OnFirstOpen", "New_PlayButtonAD_Active",
                            "New_ExitButtonAD_Active", "New_HomeButtonAD_Active",
                            "New_RestartButtonAD_Active", "New_I_WantToKeepThisCarAD_Active"})
        EXPECT_FALSE(value(off)) << off;
}

TEST(FileConfigServer, BadDocumentsAreErrorsNamingTheFile) {
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"{\n  \"New_Banner_Ad_Active\": tru\n}", ": line 2, column"},
        {"[true]", ": top level"},
        {std::string(RemoteDocument::kMaxBytes + 10, ' '), ": size"},
    };
    for (const Case& c : cases) {
        World world;
        TempFile file(c.text);
        FileConfigServer server(world.dispatcher(), file.path());
        const RemoteServerAnswer a = Ask(world, server);
        EXPECT_EQ(a.kind, RemoteServerAnswer::Kind::Error);
        EXPECT_NE(a.error.find(file.path() + c.says), std::string::npos) << a.error;
    }
    World world;
    FileConfigServer missing(world.dispatcher(), "/nonexistent/remote.json");
    EXPECT_EQ(Ask(world, missing).error,
              "/nonexistent/remote.json: file: cannot be opened: No such file or directory");
    // What is not a regular file is refused at once, naming what it is: never read (a FIFO
    // would block), never taken for a syntax error.
    FileConfigServer folder(world.dispatcher(), fs::temp_directory_path().string());
    EXPECT_NE(Ask(world, folder).error.find(": file: is a directory"), std::string::npos);
    const std::string fifo = (fs::temp_directory_path() / "dealer-remote-fifo").string();
    // A FIFO left by an interrupted run would make mkfifo fail because the name exists.
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FileConfigServer pipe(world.dispatcher(), fifo);
    EXPECT_NE(Ask(world, pipe).error.find(": file: is a FIFO"), std::string::npos);
    fs::remove(fifo);
}

TEST(FileConfigServer, AMalformedDocumentFailsTheFetchWithALogLineNamingTheSource) {
    Log::ClearLines();
    World world;
    MemoryPreferenceStore store;
    TempFile file("{\"k\": ");
    FileConfigServer server(world.dispatcher(), file.path());
    RemoteConfig config(world, store, server);
    std::optional<FetchTask> task;
    config.FetchAsync(0.0, [&](const FetchTask& t) { task = t; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!task && std::chrono::steady_clock::now() < deadline) {
        world.Step(kTick);
        std::this_thread::yield();
    }
    ASSERT_TRUE(task.has_value());
    EXPECT_TRUE(task->IsFaulted());
    EXPECT_EQ(config.Info().lastFetchFailureReason, FetchFailureReason::Error);
    // The path appears twice: first as the name of the source, then as the start of the server's
    // own error, which RemoteConfig passes on in its log line.
    EXPECT_TRUE(Log::Contains("Remote configuration fetch from " + file.path() +
                              " failed: " + file.path() + ": line 1"));
}

// Members are built in declaration order and each needs those before it: the client takes the
// world and script, the server takes the client. Tests edit the script through Page() after
// construction, and the client must see those edits.
class HttpConfigServerTest : public ::testing::Test {
protected:
    HttpScript::Rule& Page() { return script.byUrl[kUrl]; }
    // The leading :: is needed because this member hides the free function of the same name.
    RemoteServerAnswer Ask() { return ::Ask(world, server); }

    static constexpr const char* kUrl = "https://config.example/remote.json";
    HttpScript script;
    World world;
    SimulatedHttpClient http{world, script};
    HttpConfigServer server{http, kUrl};
};

TEST_F(HttpConfigServerTest, ADocumentServedWithSuccessIsTheValues) {
    Page().body = R"({"New_Banner_Ad_Active": true, "New_Device_Settings_Json": "{}"})";
    const RemoteServerAnswer a = Ask();
    ASSERT_EQ(a.kind, RemoteServerAnswer::Kind::Values) << a.error;
    const RemoteDocument::Entries expected = {{"New_Banner_Ad_Active", "true"},
                                              {"New_Device_Settings_Json", "{}"}};
    EXPECT_EQ(a.entries, expected);
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_EQ(http.requests()[0].timeoutSeconds, HttpConfigServer::kTimeoutSeconds);
}

TEST_F(HttpConfigServerTest, TooManyRequestsIsThrottledForTheRetryAfterTime) {
    struct Case {
        int status;
        const char* retryAfter;
        double seconds;
    };
    // A count of seconds is used as given. A missing header, or a date in its place, falls back to
    // 60 seconds.
    for (const Case c : {Case{429, "120", 120.0}, Case{503, nullptr, 60.0},
                         Case{429, "Wed, 21 Oct 2026 07:28:00 GMT", 60.0}}) {
        Page().status = c.status;
        // The rule is kept between rounds; without this, the 503 case would still carry "120" and
        // wait 120 seconds instead of 60.
        Page().headers.clear();
        if (c.retryAfter)
            Page().headers.emplace_back("retry-after", c.retryAfter);
        const RemoteServerAnswer a = Ask();
        EXPECT_EQ(a.kind, RemoteServerAnswer::Kind::Throttled) << c.status;
        EXPECT_EQ(a.retryAfterSeconds, c.seconds) << c.status;
    }
}

TEST_F(HttpConfigServerTest, FailuresAreErrorsNamingTheAddress) {
    struct Case {
        HttpScript::Rule rule;
        const char* says;
    };
    // The 500 case has a valid body, so the status alone must make it an error; the last two have
    // status 200 and fail on their body, one byte too long or not JSON.
    const Case cases[] = {
        {{HttpScript::Behaviour::Answer, 500, "{}", {}}, "HTTP status 500"},
        {{HttpScript::Behaviour::Fail, 0, "", {}}, "network error"},
        {{HttpScript::Behaviour::NeverAnswer, 0, "", {}}, "timed out"},
        {{HttpScript::Behaviour::Answer, 200, std::string(HttpClient::kMaxBodyBytes + 1, ' '), {}},
         "too large"},
        {{HttpScript::Behaviour::Answer, 200, "{\"a\": nope}", {}}, "line 1, column"},
    };
    for (const Case& c : cases) {
        Page() = c.rule;
        const RemoteServerAnswer a = Ask();
        EXPECT_EQ(a.kind, RemoteServerAnswer::Kind::Error) << c.says;
        const std::string prefix = std::string(kUrl).append(": ");
        // Searching backwards from position 0 can match only at the start, so this is a "begins
        // with" test.
        EXPECT_EQ(a.error.rfind(prefix, 0), 0u) << a.error;
        EXPECT_NE(a.error.find(c.says), std::string::npos) << a.error;
    }
}

TEST(FileConfigServer, AnswersOnlyInTheRunItIsAttachedTo) {
    TempFile file(R"({"k": "v"})");
    FileConfigServer server(file.path());
    bool answered = false;
    // This request is dropped, not queued: the flag stays false even though Ask later steps the
    // world the server is attached to.
    server.Fetch([&](RemoteServerAnswer) { answered = true; });  // between runs
    World world;
    server.Attach(world);
    const RemoteServerAnswer a = Ask(world, server);
    EXPECT_EQ(a.kind, RemoteServerAnswer::Kind::Values);
    server.Detach();
    server.Fetch([&](RemoteServerAnswer) { answered = true; });
    world.Step(kTick);
    EXPECT_FALSE(answered);
}

TEST(RemoteConfigRuns, AnAttachedClientKeepsItsValuesInTheWorldsStore) {
    MemoryPreferenceStore store;
    RemoteServerScript script;
    script.Set("New_Traveling_Ad_Active", "true");
    ScriptedConfigServer server(script);
    RemoteConfig config(server);
    // The store, server and client outlive both worlds. Run 0 fetches and activates within ten
    // frames, one second; run 1 never fetches, so its value can come only from the store. Both
    // detach before the world leaves scope.
    for (int run = 0; run < 2; ++run) {
        Services services;
        services.prefs = &store;
        World world(services);
        server.Attach(world);
        config.Attach(world);
        if (run == 0) {
            config.FetchAsync(0.0, [&](const FetchTask&) { config.ActivateAsync(); });
            for (int i = 0; i < 10; ++i)
                world.Step(kTick);
        }
        EXPECT_TRUE(config.GetValue("New_Traveling_Ad_Active").BooleanValue()) << "run " << run;
        config.Detach();
        server.Detach();
    }
    EXPECT_TRUE(store.HasKey(RemoteConfig::kActiveValuesKey));
}
