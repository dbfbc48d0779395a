/*
 * Checks how RemoteConfig moves values from a server to the game, and how RemoteValue and
 * RemoteDocument read text. The script decides what the scripted server answers; FetchAsync brings
 * that answer in, and ActivateAsync makes it visible and saves it in the preference store one step
 * later. Info() reports how the last fetch ended. Time moves only when a test steps the world, so
 * delays, throttling and cache ages are exact sums of frames.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ScriptedConfigServer.h"

using namespace eng;

namespace {

constexpr float kStep = 0.1f;

// The order of the members matters: the server refers to the world and script, the client to the
// world, store and server. The client is held by pointer so that a test can destroy it early while
// the rest lives on.
class RemoteConfigTest : public ::testing::Test {
protected:
    // Log lines are shared by the whole process, so those of an earlier test could satisfy
    // Log::Contains here.
    void SetUp() override { Log::ClearLines(); }

    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame. As a float, 0.1 is slightly too large, so 0.5 /
        // kStep is about 4.9999999 and plain truncation would run 4 frames instead of 5.
        const int frames = static_cast<int>(seconds / kStep + 0.5);
        for (int i = 0; i < frames; ++i)
            world.Step(kStep);
    }
    // Fetches and runs the frames until the continuation has run (at most 5 s).
    FetchTask Fetch(double cacheExpiration = 0.0) {
        std::optional<FetchTask> slot;
        config->FetchAsync(cacheExpiration, [&](const FetchTask& t) { slot = t; });
        for (int i = 0; i < 50 && !slot; ++i)
            world.Step(kStep);
        EXPECT_TRUE(slot.has_value()) << "the fetch never ended";
        return slot.value_or(FetchTask{FetchTask::State::Cancelled, "none"});
    }
    void FetchAndActivate() {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(Fetch().IsCompleted());
        config->ActivateAsync();
        // Activation finishes on a later frame, so without this step the new values would not be
        // visible yet.
        world.Step(kStep);
    }
    std::string Keys() const {
        std::string out;
        for (const auto& [key, value] : config->AllValues())
            out += key + "=" + value.StringValue() + ";";
        return out;
    }

    MemoryPreferenceStore store;
    RemoteServerScript script;
    World world;
    ScriptedConfigServer server{world, script};
    std::unique_ptr<RemoteConfig> config = std::make_unique<RemoteConfig>(world, store, server);
};

}  // namespace

TEST_F(RemoteConfigTest, AFreshInstallHoldsNothingAndEveryKeyReadsFalse) {
    EXPECT_TRUE(config->AllValues().empty());
    const RemoteValue v = config->GetValue("New_Banner_Ad_Active");
    EXPECT_FALSE(v.present());
    EXPECT_FALSE(v.BooleanValue());
    EXPECT_EQ(v.StringValue(), "");
    // Before the first fetch the status is already Failure; the reason Invalid and the negative
    // time tell this state from a fetch that really failed.
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Invalid);
    EXPECT_LT(config->Info().fetchTime, 0.0);
}

TEST_F(RemoteConfigTest, TheScriptedServerAnswersAfterHalfASecondOfRealTime) {
    script.Set("New_Banner_Ad_Active", "true");
    world.SetTimeScale(0.0f);  // the framework's waits run in real time
    std::optional<double> answeredAt;
    config->FetchAsync(0.0, [&](const FetchTask& t) {
        EXPECT_TRUE(t.IsCompleted());
        answeredAt = world.clock().realTime;
    });
    EXPECT_TRUE(config->fetchInFlight());
    Run(0.4);
    EXPECT_FALSE(answeredAt.has_value());
    // Four frames bring the clock to 0.4 and the fetch is still open; the fifth reaches 0.5 and
    // delivers the answer.
    Run(0.1);
    ASSERT_TRUE(answeredAt.has_value());
    EXPECT_NEAR(*answeredAt, 0.5, 1e-6);
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_NEAR(config->Info().fetchTime, 0.5, 1e-6);
    EXPECT_FALSE(config->fetchInFlight());
}

TEST_F(RemoteConfigTest, ActivationCompletesAfterTheContinuationThatStartedIt) {
    script.Set("New_Device_Settings_Json", "{\"platform\":\"Android\"}");
    // The placeholder tells a continuation that never ran from one that ran and read an empty
    // value.
    std::string seenInContinuation = "unset";
    std::optional<bool> activated;
    config->FetchAsync(0.0, [&](const FetchTask&) {
        config->ActivateAsync([&](bool a) { activated = a; });
        seenInContinuation = config->GetValue("New_Device_Settings_Json").StringValue();
    });
    Run(0.5);
    EXPECT_EQ(seenInContinuation, "");  // the values active before the fetch
    EXPECT_FALSE(activated.has_value());
    world.Step(kStep);
    ASSERT_TRUE(activated.has_value());
    EXPECT_TRUE(*activated);
    EXPECT_EQ(config->GetValue("New_Device_Settings_Json").StringValue(),
              "{\"platform\":\"Android\"}");
}

TEST_F(RemoteConfigTest, ActivatedValuesOutliveTheRun) {
    script.Set("New_ShowRateUSButton", "true");
    script.Set("New_CarSoldAD_Active", "false");
    FetchAndActivate();
    EXPECT_TRUE(store.HasKey(RemoteConfig::kActiveValuesKey));
    config.reset();  // the process ends; the next run reads the same store
    World next;
    ScriptedConfigServer nextServer(next, script);
    RemoteConfig relaunched(next, store, nextServer);
    EXPECT_TRUE(relaunched.GetValue("New_ShowRateUSButton").BooleanValue());
    EXPECT_FALSE(relaunched.GetValue("New_CarSoldAD_Active").BooleanValue());
    // An absent key also reads false, so only present() proves that the stored "false" came back.
    EXPECT_TRUE(relaunched.GetValue("New_CarSoldAD_Active").present());
}

TEST_F(RemoteConfigTest, ValuesKeepThePublishedOrder) {
    script.Set("New_Device_Settings_Json", "a");
    script.Set("Device", "b");
    script.Set("New_Banner_Ad_Active", "true");
    script.Set("Device", "c");  // replaced in place
    FetchAndActivate();
    EXPECT_EQ(Keys(), "New_Device_Settings_Json=a;Device=c;New_Banner_Ad_Active=true;");
}

TEST_F(RemoteConfigTest, ActivatingWithNothingFetchedChangesNothing) {
    script.Set("k", "1");
    FetchAndActivate();
    std::optional<bool> again;
    // The first activation used up the fetched values. This one has nothing to apply, so it
    // reports false and leaves the active values alone.
    config->ActivateAsync([&](bool a) { again = a; });
    world.Step(kStep);
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(*again);
    EXPECT_EQ(Keys(), "k=1;");
}

TEST_F(RemoteConfigTest, AServerErrorIsAFailureWithReasonErrorNamingTheSource) {
    script.Set("k", "1");
    FetchAndActivate();
    script.outcome = RemoteServerScript::Outcome::Error;
    // The new value makes a leak visible: had the failed fetch kept it, the activation below would
    // turn k=1 into k=2.
    script.Set("k", "2");
    const FetchTask t = Fetch();
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_TRUE(Log::Contains("Remote configuration fetch from the scripted remote server failed"));
    config->ActivateAsync();
    world.Step(kStep);
    EXPECT_EQ(Keys(), "k=1;");  // the last good values stay
}

TEST_F(RemoteConfigTest, AThrottlingServerRefusesFetchesUntilItsTimeIsUp) {
    script.outcome = RemoteServerScript::Outcome::Throttled;
    script.throttleSeconds = 30.0;
    const FetchTask t = Fetch();
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // The wait counts from the answer, not the request: answered at 0.5, plus 30 seconds, gives
    // 30.5.
    EXPECT_NEAR(config->Info().throttledEndTime, 30.5, 1e-6);
    script.outcome = RemoteServerScript::Outcome::Success;
    EXPECT_TRUE(Fetch().IsFaulted());  // refused without asking the server
    EXPECT_EQ(server.fetchCount(), 1);
    EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    Run(30.0);
    EXPECT_TRUE(Fetch().IsCompleted());
    EXPECT_EQ(server.fetchCount(), 2);
}

TEST_F(RemoteConfigTest, TheMinimumFetchIntervalThrottlesFetchesInsideIt) {
    config->SetMinimumFetchInterval(60.0);
    EXPECT_TRUE(Fetch().IsCompleted());
    Run(10.0);
    const FetchTask early = Fetch();
    EXPECT_TRUE(early.IsFaulted());
    EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // The interval counts from the request at 0, not from its answer at 0.5, so it ends at 60.0.
    // The early attempt comes at about 10.5, and 50 more seconds carry the clock past the end.
    EXPECT_NEAR(config->Info().throttledEndTime, 60.0, 1e-6);
    EXPECT_EQ(server.fetchCount(), 1);
    Run(50.0);
    EXPECT_TRUE(Fetch().IsCompleted());
    EXPECT_EQ(server.fetchCount(), 2);
}

TEST_F(RemoteConfigTest, APendingFetchEndsWithStatusPending) {
    script.outcome = RemoteServerScript::Outcome::Pending;
    script.Set("k", "1");
    const FetchTask t = Fetch();
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(config->Info().lastFetchStatus, LastFetchStatus::Pending);
    // A pending answer completes the task but brings no values, so there is nothing to activate
    // even though the script holds k.
    config->ActivateAsync();
    world.Step(kStep);
    EXPECT_TRUE(config->AllValues().empty());
}

TEST_F(RemoteConfigTest, AFetchWhileAnotherRunsEndsAtOnceAsPending) {
    script.Set("k", "1");
    std::vector<std::string> events;
    config->FetchAsync(0.0, [&](const FetchTask&) {
        events.push_back("first:" +
                         std::to_string(static_cast<int>(config->Info().lastFetchStatus)));
    });
    config->FetchAsync(0.0, [&](const FetchTask& t) {
        events.push_back(
            "second:" + std::to_string(static_cast<int>(config->Info().lastFetchStatus)) +
            (t.IsCompleted() ? ":completed" : ":other"));
    });
    EXPECT_TRUE(events.empty()) << "answered inside the call";
    Run(0.5);
    // The second call does not wait for the server, so it ends first and sees status 2 while the
    // first fetch is still open; the first later sees 0 for success. These are the enumerators'
    // integer values, so reordering LastFetchStatus breaks this line.
    EXPECT_EQ(events, (std::vector<std::string>{"second:2:completed", "first:0"}));
    EXPECT_EQ(server.fetchCount(), 1);
}

TEST_F(RemoteConfigTest, ACacheExpirationServesARecentFetchWithoutTheServer) {
    EXPECT_TRUE(Fetch().IsCompleted());
    Run(5.0);
    // The last fetch is about 5 seconds old, well inside 3600, so the task completes from what is
    // already held and the server's count stays at 1.
    EXPECT_TRUE(Fetch(3600.0).IsCompleted());
    EXPECT_EQ(server.fetchCount(), 1);
    EXPECT_TRUE(Fetch(0.0).IsCompleted());  // zero always asks the server
    EXPECT_EQ(server.fetchCount(), 2);
}

TEST_F(RemoteConfigTest, ContinuationsOfADestroyedClientNeverRun) {
    bool called = false;
    config->FetchAsync(0.0, [&](const FetchTask&) { called = true; });
    config->ActivateAsync([&](bool) { called = true; });
    // Both continuations are still waiting here. The second that follows is longer than the
    // server's half-second delay, so its answer falls due with the client already gone.
    config.reset();
    Run(1.0);
    EXPECT_FALSE(called);
}

TEST_F(RemoteConfigTest, ACorruptStoredConfigurationStartsEmptyWithALogLine) {
    store.SetString(RemoteConfig::kActiveValuesKey, "{not json");
    // A second client is needed because the fixture's own was built before the bad text was
    // stored. The parse error must end in a log line and not escape the constructor.
    RemoteConfig other(world, store, server);
    EXPECT_TRUE(other.AllValues().empty());
    EXPECT_TRUE(Log::Contains("Starting without remote values: the stored remote configuration"));
}

TEST(RemoteValue, ReadsTextAsSwitchesAndNumbers) {
    struct Case {
        const char* text;
        bool boolean;
        double number;
        long long whole;
    };
    // The switch words match whole, as "truthy" shows, and "TRUE" shows that capitals count too. A
    // number must fill the whole text: "2.5" is 2.5 as a double but 0 as a whole number, not 2,
    // and the leading blank in " 1" makes all three readings fail. Even empty text counts as
    // present.
    const Case cases[] = {
        {"true", true, 0, 0},   {"TRUE", true, 0, 0},  {"1", true, 1, 1},
        {"yes", true, 0, 0},    {"on", true, 0, 0},    {"y", true, 0, 0},
        {"false", false, 0, 0}, {"0", false, 0, 0},    {"", false, 0, 0},
        {"2.5", false, 2.5, 0}, {"-7", false, -7, -7}, {"truthy", false, 0, 0},
        {" 1", false, 0, 0},
    };
    for (const Case& c : cases) {
        const RemoteValue v{std::string(c.text)};
        EXPECT_EQ(v.BooleanValue(), c.boolean) << c.text;
        EXPECT_DOUBLE_EQ(v.DoubleValue(), c.number) << c.text;
        EXPECT_EQ(v.LongValue(), c.whole) << c.text;
        EXPECT_TRUE(v.present());
    }
}

TEST(RemoteDocument, ReadsValuesAsTextInTheDocumentsOrder) {
    const auto entries = RemoteDocument::Parse(
        R"({"z": true, "a": "text", "n": 12, "profile": {"platform": "Android"}, "x": null})",
        "doc.json");
    // Strings lose their quotes, other scalars keep their JSON spelling, and a nested object
    // becomes compact text without the blanks of the source.
    const RemoteDocument::Entries expected = {{"z", "true"},
                                              {"a", "text"},
                                              {"n", "12"},
                                              {"profile", "{\"platform\":\"Android\"}"},
                                              {"x", "null"}};
    EXPECT_EQ(entries, expected);
    // Once values are text, writing and parsing again must change neither their content nor their
    // order.
    EXPECT_EQ(RemoteDocument::Parse(RemoteDocument::Write(entries), "again"), entries);
}

TEST(RemoteDocument, RefusesWhatIsNotAnObjectOfValues) {
    // The value alone fills the limit, so the key, quotes and braces around it push the document
    // over.
    const std::string huge = "{\"k\": \"" + std::string(RemoteDocument::kMaxBytes, 'x') + "\"}";
    // The last text has balanced brackets and is small, so only its nesting, 200 arrays deep, can
    // be the reason to refuse it.
    for (const std::string& text :
         {std::string("[1]"), std::string("{\"k\": "), huge,
          "{\"k\":" + std::string(200, '[') + std::string(200, ']') + "}"}) {
        try {
            RemoteDocument::Parse(text, "remote.json");
            ADD_FAILURE() << "accepted: " << text.substr(0, 40);
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("remote.json: ", 0), 0u) << e.what();
        }
    }
}

TEST_F(RemoteConfigTest, AFetchUnderWayWhenTheRunEndsNeverReachesTheNext) {
    script.Set("k", "1");
    FetchAndActivate();
    bool called = false;
    config->FetchAsync(0.0, [&](const FetchTask&) { called = true; });
    // Detaching gives up the open fetch, and the request made after it, with no world attached, is
    // dropped as well. Attaching to the next world then starts with a fresh fetch state.
    config->Detach();
    config->FetchAsync(0.0, [&](const FetchTask&) { called = true; });  // between runs
    World next;
    server.Detach();
    config->Attach(next);
    EXPECT_FALSE(config->fetchInFlight());
    EXPECT_EQ(config->Info().lastFetchFailureReason, FetchFailureReason::Invalid);
    EXPECT_EQ(Keys(), "k=1;");  // read back from the store
    // Both worlds run for a second, twice the server's delay, so a late answer would show
    // whichever of them delivered it.
    for (int i = 0; i < 10; ++i) {
        world.Step(kStep);
        next.Step(kStep);
    }
    EXPECT_FALSE(called);
}
