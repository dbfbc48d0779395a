/*
 * Drives the analytics components inside a small in-memory world and compares the events, log
 * lines and stored totals they leave behind with exact expected text. Calls go from a component
 * through the Firebase or engine client into one shared recorder, which the fixture flattens to
 * strings. Paid-impression tests also read the running totals from the preference store, and
 * session tests move time forward by stepping the world by hand. The log, the preference store and
 * the analytics hooks are process-wide, so the fixture resets them around each test. The decimal
 * arithmetic is tested on its own, without a world.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsRegistration.h"
#include "analytics/Decimal.h"
#include "analytics/VantorAnalysisManager.h"
#include "analytics/VantorSessionTimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ResourceLibrary.h"
#include "platform/services/AppInfo.h"
#include "platform/services/analytics/EngineAnalyticsClient.h"
#include "platform/services/analytics/EventRecorder.h"
#include "platform/services/analytics/FirebaseAnalyticsClient.h"

namespace {

using analytics::Decimal;
using Type = VantorAnalysisManager::AnalyticsType;

// A bare world with both analytics back ends recording this run's events in memory.
class AnalyticsFixture : public ::testing::Test {
protected:
    // The statics are reset and the store installed before the world exists, so no component can
    // start against state left by an earlier test.
    AnalyticsFixture() {
        eng::Log::SetEcho(false);
        eng::Log::ClearLines();
        ResetAnalyticsStatics();
        eng::PlayerPrefs::SetStore(&store);
        recorder.KeepInMemory(true);
        eng::Services services;
        services.firebaseAnalytics = &firebase;
        services.engineAnalytics = &engine;
        world = std::make_unique<eng::World>(services);
        // An empty scene lets a test load a scene by name and know that any object found
        // afterwards was carried over, not created by the load.
        world->resources().PutScene("Empty", {{"objects", nlohmann::json::array()}});
    }
    // Members are destroyed only after this body has run, so the world is dropped explicitly here.
    // Otherwise its components would outlive the moment the preference store is detached.
    ~AnalyticsFixture() override {
        world.reset();
        ResetAnalyticsStatics();
        eng::PlayerPrefs::SetStore(nullptr);
    }

    // Each call adds another object and leaves earlier ones in the world, which owns them; the
    // reference is good until the world is reset. The type is assigned after the component is
    // added, so anything that runs during the add sees the default setting.
    VantorAnalysisManager& Manager(Type type) {
        auto* m = world->CreateObject("Analytics")->AddComponent<VantorAnalysisManager>();
        m->analyticsType = type;
        return *m;
    }
    // The run's events as "backend:name(param=value,...)".
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& e : recorder.Events()) {
            std::string text = e.backend + ":" + e.name;
            if (!e.params.empty()) {
                text += "(";
                for (size_t i = 0; i < e.params.size(); ++i)
                    text +=
                        (i ? "," : "") + e.params[i].name + "=" + *e.ParamText(e.params[i].name);
                text += ")";
            }
            out.push_back(text);
        }
        return out;
    }
    // Counts lines equal to the whole text, adding one per match, so a line that merely contains
    // the text is not counted.
    size_t LogCount(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : eng::Log::Lines())
            n += line == text;
        return n;
    }

    // Declaration order matters: both clients are built on the recorder, and the world, which
    // receives pointers to the clients, comes after them so that it is created later and destroyed
    // sooner.
    eng::MemoryPreferenceStore store;
    eng::EventRecorder recorder{"test", [] { return 0.0; }};
    eng::FirebaseAnalyticsClient firebase{recorder};
    eng::EngineAnalyticsClient engine{recorder};
    std::unique_ptr<eng::World> world;
    const std::string v = eng::ApplicationVersion();
};

// Runs one fixed sequence of calls under each setting. Ads_Analysis, the level event and
// Device_Settings move with the setting, while the version, memory and custom events stay on
// Firebase and the ad-state and cross-promotion events stay on the engine client. The
// remote-config and Tenjin calls at the end have no entry in any list, so an event from them would
// fail the comparison.
TEST_F(AnalyticsFixture, OperationsFollowTheSettingOrUseTheirFixedBackEnd) {
    using Sends = std::vector<std::string>;
    struct Case {
        Type type;
        Sends expected;
        size_t noAnalyticsLines;
    };
    // NONE and FACEBOOK expect the same five events but differ in the log: NONE writes one line
    // for each of the three operations that drop out, FACEBOOK drops them silently. Game_Version
    // appears in every case although the statics are not reset between cases, so being sent once
    // is remembered per manager.
    const std::vector<Case> cases = {
        {Type::FIREBASE,
         {"firebase:Ads_Analysis(Ads=BANNER)", "firebase:Game_Version(Version=V_" + v + ")",
          "firebase:Levels(Started=3)", "firebase:Device_Settings(Device_Type=NONE)",
          "firebase:Graphic_Memory(Device_Info_Memory=Pixel_512)", "firebase:Any text here",
          "engine:Ads_States(" + v + "=BANNER)",
          "engine:CrossPromotions(" + v + "=CP_WIDGET_Clicked)"},
         0},
        {Type::ENGINE,
         {"engine:Ads_Analysis(" + v + "=BANNER)", "firebase:Game_Version(Version=V_" + v + ")",
          "engine:level_start(level_index=3)", "engine:Device_Settings(Type=NONE)",
          "firebase:Graphic_Memory(Device_Info_Memory=Pixel_512)", "firebase:Any text here",
          "engine:Ads_States(" + v + "=BANNER)",
          "engine:CrossPromotions(" + v + "=CP_WIDGET_Clicked)"},
         0},
        {Type::NONE,
         {"firebase:Game_Version(Version=V_" + v + ")",
          "firebase:Graphic_Memory(Device_Info_Memory=Pixel_512)", "firebase:Any text here",
          "engine:Ads_States(" + v + "=BANNER)",
          "engine:CrossPromotions(" + v + "=CP_WIDGET_Clicked)"},
         3},
        {Type::FACEBOOK,
         {"firebase:Game_Version(Version=V_" + v + ")",
          "firebase:Graphic_Memory(Device_Info_Memory=Pixel_512)", "firebase:Any text here",
          "engine:Ads_States(" + v + "=BANNER)",
          "engine:CrossPromotions(" + v + "=CP_WIDGET_Clicked)"},
         0},
    };
    for (const auto& c : cases) {
        eng::Log::ClearLines();
        recorder.KeepInMemory(false);
        recorder.KeepInMemory(true);
        // Comparing from this index onwards limits the check to the current case, whatever the
        // recorder still holds after being switched off and on.
        auto baseline = recorder.Events().size();
        auto& m = Manager(c.type);
        m.AdAnalysis("BANNER");
        m.LevelStartAnalysis(std::string("3"));
        m.DeviceSettings("NONE");
        m.checkGraphicMemory("Pixel", "512");
        m.CustomEvent("Any text here");
        m.AdStates("BANNER");
        m.CrossPromoAds("CP_WIDGET", "Clicked");
        m.sendRemoteConfigAnalytics("FETCH_COMPLETED");
        m.sendRemoteConfigDeviceAnalytics("FETCH_COMPLETED");
        m.TenjinConnect();
        auto sent = Sent();
        EXPECT_EQ(Sends(sent.begin() + static_cast<long>(baseline), sent.end()), c.expected)
            << static_cast<int>(c.type);
        EXPECT_EQ(LogCount("No analytics sent"), c.noAnalyticsLines);
    }
}

// A missing level does not suppress the event: the parameter is still present, with nothing after
// the equals sign.
TEST_F(AnalyticsFixture, AnAbsentLevelIsEmptyTextInTheEngineDictionary) {
    Manager(Type::ENGINE).LevelStartAnalysis(std::nullopt);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"engine:level_start(level_index=)"}));
}

// The version event rides on AdAnalysis and counts as sent only once a send succeeds. Here the
// BANNER call fails, the INTERSTITIAL call therefore carries the version after its own event, and
// the STATIC call no longer does.
TEST_F(AnalyticsFixture, TheVersionEventIsSentOnceAndAgainOnlyAfterAFailure) {
    auto& m = Manager(Type::FIREBASE);
    firebase.SetFailing(true);
    m.AdAnalysis("BANNER");  // both sends fail, logged; the call returns
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_TRUE(eng::Log::Contains("\"Game_Version\" failed"));
    firebase.SetFailing(false);
    m.AdAnalysis("INTERSTITIAL");
    m.AdAnalysis("STATIC");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"firebase:Ads_Analysis(Ads=INTERSTITIAL)",
                                                "firebase:Game_Version(Version=V_" + v + ")",
                                                "firebase:Ads_Analysis(Ads=STATIC)"}));
}

// --- Paid impressions --------------------------------------------------------------------

class PaidAnalyticsTest : public AnalyticsFixture {
protected:
    // The base constructor has already reset the statics, so the hook set here survives. It
    // captures this fixture and must not be called after the test ends; it reads the flag at call
    // time, which lets a test switch reporting off midway.
    PaidAnalyticsTest() {
        VantorAnalysisManager::sendAdPaidEvents = [this] { return enabled; };
    }
    // Amounts are in millionths of the currency unit, so 1234 stands for 0.001234.
    static PaidImpression Impression(std::int64_t micros) {
        return {micros, std::string("USD"), std::string("Precise"),
                std::string("SimulatedAdapter")};
    }
    bool enabled = true;
};

// Eight impressions of 0.001234 make 0.009872, just under the 0.01 threshold, so they are only
// stored. The ninth brings the total to 0.011106, which is sent as one event and puts the stored
// total back to 0.
TEST_F(PaidAnalyticsTest, TheWorkedExampleHoldsDigitForDigit) {
    auto& m = Manager(Type::FIREBASE);
    for (int i = 0; i < 8; ++i)
        m.PaidAdAnalytics("BANNER", Impression(1234));
    EXPECT_EQ(store.GetString("tROASBANNER"), "0.009872");
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_EQ(LogCount("currentImpressionRevenue    0.001234"), 8u);
    // Seven impressions give 0.008638, the total the eighth call reads before adding its own
    // 0.001234.
    EXPECT_EQ(LogCount("previousTroasCache    0.008638"), 1u);
    EXPECT_EQ(LogCount("currentTroasCache    0.009872"), 1u);

    m.PaidAdAnalytics("BANNER", Impression(1234));
    EXPECT_EQ(LogCount("currentTroasCache    0.011106"), 1u);
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "firebase:paid_ad_impressions_new(value=0.011106,currency=USD,"
                          "precision=Precise,network=SimulatedAdapter)"}));
    EXPECT_EQ(store.GetString("tROASBANNER"), "0");

    // A single large impression passes the threshold alone. Its 123.456789 is logged as 123.4568,
    // showing that the revenue is held to seven significant digits.
    m.PaidAdAnalytics("STATIC", Impression(123456789));
    EXPECT_EQ(LogCount("currentImpressionRevenue    123.4568"), 1u);
    EXPECT_EQ(store.GetString("tROASSTATIC"), "0");
}

TEST_F(PaidAnalyticsTest, ThresholdKindsAndTheOtherBackEnds) {
    auto& m = Manager(Type::FIREBASE);
    m.PaidAdAnalytics("INTERSTITIAL", Impression(10000));  // exactly 0.01: reported
    EXPECT_EQ(recorder.Events().size(), 1u);
    // Each ad kind has its own total. 9999 and 1 micros add up to exactly 0.01, so a shared total
    // would have triggered a second event here.
    m.PaidAdAnalytics("BANNER", Impression(9999));
    m.PaidAdAnalytics("STATIC", Impression(1));
    EXPECT_EQ(store.GetString("tROASBANNER"), "0.009999");
    EXPECT_EQ(store.GetString("tROASSTATIC"), "0.000001");
    EXPECT_EQ(recorder.Events().size(), 1u);

    // The engine back end reports every impression at once in raw micros, with no threshold, and
    // leaves the total saved for Firebase untouched.
    m.analyticsType = Type::ENGINE;
    m.PaidAdAnalytics("BANNER", Impression(1234));
    EXPECT_EQ(Sent().back(),
              "engine:paid_ad_impressions(valueMicros=1234,currency=USD,precision=Precise,"
              "network=SimulatedAdapter)");
    EXPECT_EQ(store.GetString("tROASBANNER"), "0.009999");

    m.analyticsType = Type::NONE;
    m.PaidAdAnalytics("BANNER", Impression(1234));
    EXPECT_EQ(LogCount("No analytics sent"), 1u);
    EXPECT_EQ(store.GetString("tROASBANNER"), "0.009999");

    // 0.1 would pass the threshold by itself and reset the stored total to 0. The unchanged total
    // and the empty log show that the call stops before doing either.
    enabled = false;
    eng::Log::ClearLines();
    m.analyticsType = Type::FIREBASE;
    m.PaidAdAnalytics("BANNER", Impression(100000));
    EXPECT_TRUE(eng::Log::Lines().empty());
    EXPECT_EQ(store.GetString("tROASBANNER"), "0.009999");
}

// The second 0.006 reaches 0.012 and tries to send, but the failure leaves 0.006 stored, so that
// impression's value is not kept. The third call again computes 0.006 + 0.006 and reports 0.012,
// not 0.018.
TEST_F(PaidAnalyticsTest, AFailedSendKeepsTheTotalAsItStoodBefore) {
    auto& m = Manager(Type::FIREBASE);
    m.PaidAdAnalytics("REWARDED", Impression(6000));
    firebase.SetFailing(true);
    m.PaidAdAnalytics("REWARDED", Impression(6000));
    EXPECT_EQ(store.GetString("tROASREWARDED"), "0.006");
    firebase.SetFailing(false);
    m.PaidAdAnalytics("REWARDED", Impression(6000));
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "firebase:paid_ad_impressions_new(value=0.012,"
                          "currency=USD,precision=Precise,network=SimulatedAdapter)"}));
}

// A decimal comma does not parse. The bad text is logged, then overwritten by 0 + 0.001234.
TEST_F(PaidAnalyticsTest, AnUnreadableStoredTotalIsLoggedAndTheTotalStartsFromZero) {
    store.SetString("tROASBANNER", "1,5");
    Manager(Type::FIREBASE).PaidAdAnalytics("BANNER", Impression(1234));
    EXPECT_TRUE(eng::Log::Contains("\"tROASBANNER\" = \"1,5\" is not a number"));
    EXPECT_EQ(store.GetString("tROASBANNER"), "0.001234");
}

TEST_F(PaidAnalyticsTest, ReportsFromTheNetworkThreadAreAppliedOnTheMainThreadInOrder) {
    auto& m = Manager(Type::FIREBASE);
    std::thread network([&] {
        for (int i = 0; i < 9; ++i)
            m.PaidAdAnalytics("BANNER", Impression(1234));
    });
    network.join();
    // After the join all nine calls have returned, yet the key does not exist: calls from another
    // thread only wait in a queue. The fallback text tells a missing key from a stored value.
    EXPECT_EQ(store.GetString("tROASBANNER", "absent"), "absent");
    // One step applies all nine in turn, giving the same single report and reset to 0 as nine
    // direct calls.
    world->Step(0.016f);
    EXPECT_EQ(store.GetString("tROASBANNER"), "0");
    EXPECT_EQ(recorder.Events().size(), 1u);
}

TEST(DecimalTest, ParsesAddsAndPrintsExactly) {
    struct Case {
        std::string a, b, sum;
    };
    // The largest value, 79228162514264337593543950335, is 2^96 - 1, and the smallest step has 28
    // decimal places. With 10000000000 in the sum only 18 places fit, since 19 would need a
    // coefficient of 10^29. Digits beyond that are rounded, not cut: ...345678 followed by 9
    // becomes ...345679.
    const std::vector<Case> cases = {
        {"0.1", "0.2", "0.3"},
        {"0.10", "0.005", "0.105"},
        {"0", "0.001234", "0.001234"},
        {" -2.5 ", "1", "-1.5"},
        {"1.5E-3", "0", "0.0015"},
        {"+3e2", "0.5", "300.5"},
        {"79228162514264337593543950335", "0", "79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0", "0.0000000000000000000000000001"},
        // The finer term cannot reach the coarser one's 28 places: it keeps the 18 that fit.
        {"10000000000", "0.5000000000000000000000000000", "10000000000.500000000000000000"},
        {"0.1234567890123456789012345678", "10000000000", "10000000000.123456789012345679"},
        {"-10000000000", "0.5000000000000000000000000000", "-9999999999.500000000000000000"},
    };
    for (const auto& c : cases) {
        auto a = Decimal::Parse(c.a), b = Decimal::Parse(c.b);
        ASSERT_TRUE(a && b) << c.a << " + " << c.b;
        auto sum = a->Plus(*b);
        ASSERT_TRUE(sum);
        EXPECT_EQ(sum->ToString(), c.sum);
    }
    // Rejected text yields an empty result instead of throwing. The last entry is one above the
    // largest value.
    for (const char* bad :
         {"", "abc", "1,5", "1.2.3", "1e", "--1", "79228162514264337593543950336"})
        EXPECT_FALSE(Decimal::Parse(bad)) << bad;
    // A sum that no longer fits is reported as empty; it neither wraps nor saturates.
    EXPECT_FALSE(Decimal::Parse("79228162514264337593543950335")->Plus(*Decimal::Parse("1")));
    // Comparison is by value, so trailing zeros make no difference.
    EXPECT_EQ(Decimal::Parse("0.01")->Compare(*Decimal::Parse("0.0100")), 0);
    EXPECT_TRUE(*Decimal::Parse("0.0099999") < *Decimal::Parse("0.01"));
    // 0.1f is really about 0.10000000149; the conversion rounds to float precision, so the binary
    // error does not leak into the printed digits.
    EXPECT_EQ(Decimal::FromFloat(0.1f).ToString(), "0.1");
    EXPECT_EQ(Decimal::FromFloat(1234.0f / 1000000.0f).ToString(), "0.001234");
    EXPECT_EQ(Decimal::FromInt(-42).ToString(), "-42");
}

// --- Session time ------------------------------------------------------------------------

class SessionTimeTest : public AnalyticsFixture {
protected:
    // The object stays inactive while the fields are set, because the ladder is built from them on
    // activation. A test can read the thresholds right after this returns, with no step in
    // between.
    VantorSessionTimeManager& Tracker(int maxThreshold = 50,
                                      VantorSessionTimeManager::SessionTimeMethods method =
                                          VantorSessionTimeManager::SessionTimeMethods::TimedTask) {
        auto* object = world->CreateObject("Session");
        object->SetActive(false);
        auto* t = object->AddComponent<VantorSessionTimeManager>();
        t->maxSessionThreshold = maxThreshold;
        t->sessionTimeMethod = method;
        object->SetActive(true);
        return *t;
    }
    // Steps a quarter of a second at a time, so 0.5 minutes is 120 steps; a leftover fraction of a
    // step is dropped.
    void RunMinutes(double minutes) {
        for (int i = 0; i < static_cast<int>(minutes * 60 * 4); ++i)
            world->Step(0.25f);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : recorder.Events())
            out.push_back(e.name);
        return out;
    }
};

// With the default maximum of 50 there are eleven rungs: 2, then 5 to 45 in fives, then 50 and
// over. Running on to about 62 minutes adds nothing after the last one.
TEST_F(SessionTimeTest, TheLadderSendsEachRungOnceWithTheGamePausedOrNot) {
    Tracker();
    world->SetTimeScale(0.0f);  // paused time counts
    RunMinutes(2.1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Session_2_Minutes"}));
    RunMinutes(60);
    EXPECT_EQ(Names(), (std::vector<std::string>{
                           "Session_2_Minutes", "Session_5_Minutes", "Session_10_Minutes",
                           "Session_15_Minutes", "Session_20_Minutes", "Session_25_Minutes",
                           "Session_30_Minutes", "Session_35_Minutes", "Session_40_Minutes",
                           "Session_45_Minutes", "Session_50_Plus"}));
}

// A maximum of 60 gives 13 rungs, 2 followed by the multiples of five up to 60, so index 11 is 55.
// The rungs past the default eleven have no name of their own and are sent as their number in
// text.
TEST_F(SessionTimeTest, TheMaximumShapesTheLadder) {
    auto& t = Tracker(60, VantorSessionTimeManager::SessionTimeMethods::EachFrame);
    ASSERT_EQ(t.sessionThresholds.size(), 13u);
    EXPECT_EQ(t.sessionThresholds[11].SessionThreshold, 55);
    EXPECT_EQ(VantorSessionTimeManager::EventName(t.sessionThresholds[12].thresholdsState), "12");
    RunMinutes(61);
    auto names = Names();
    ASSERT_EQ(names.size(), 13u);
    EXPECT_EQ(names[11], "11");
    EXPECT_EQ(names[12], "12");
    // The tracker switches itself off once the last rung has been sent.
    EXPECT_FALSE(t.startSession);

    recorder.KeepInMemory(false);
    recorder.KeepInMemory(true);
    auto& small = Tracker(3);
    EXPECT_EQ(small.sessionThresholds.size(), 1u);
}

// Time is counted from the start of the world, not from the tracker's creation, so at 12 minutes
// three rungs are already due. Each check sends one of them, in order.
TEST_F(SessionTimeTest, ALateTrackerCatchesUpOneRungPerCheck) {
    RunMinutes(12);
    Tracker();
    world->Step(1.0f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Session_2_Minutes"}));
    world->Step(1.0f);
    world->Step(1.0f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Session_2_Minutes", "Session_5_Minutes",
                                                 "Session_10_Minutes"}));
    // This brings the clock to about 12.5 minutes, still short of the 15-minute rung.
    RunMinutes(0.5);
    EXPECT_EQ(Names().size(), 3u);
}

// --- The facade ----------------------------------------------------------------------------

TEST_F(AnalyticsFixture, TheFacadeHasOneInstanceThatSurvivesSceneLoads) {
    AnalyticsManager* first = AnalyticsManager::Instance(*world);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "AnalyticsManager");
    world->LoadSceneNow("Empty");
    EXPECT_EQ(AnalyticsManager::Instance(*world), first);

    // A second component loses to the existing instance and its whole object is gone after the
    // next step, so the pointer must not be used from then on.
    auto* copy = world->CreateObject("SecondScene")->AddComponent<AnalyticsManager>();
    world->Step(0.016f);
    EXPECT_EQ(world->Find("SecondScene"), nullptr);
    EXPECT_EQ(AnalyticsManager::Instance(*world), first);
    (void)copy;

    eng::Log::ClearLines();
    // These facade calls have no visible effect: no log line, no event and nothing stored.
    first->rewarded_watch(AnalyticsManager::rewardedstate::DOUBLE_COINS, 1, 2);
    first->LevelStatus(AnalyticsManager::levelState::OTHER_MODES, 9);
    first->miniEvents("a", "b");
    EXPECT_TRUE(eng::Log::Lines().empty());
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_EQ(store.size(), 0u);
}

}  // namespace
