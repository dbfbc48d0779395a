/*
 * Runs the internet check behind Network::IsAvailable against a simulated HTTP client and a
 * simulated system network. A cycle requests its listed sites together, lets each outcome settle
 * for two seconds, and calls back with one ConnectionResult. A test scripts how the sites behave
 * before it makes the call, steps the world through simulated seconds, then compares the recorded
 * answers with the log and the flags in AdConstants. Those flags and the manager's instance are
 * static, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestFrame.h"
#include "ads/AdsRegistration.h"
#include "ads/connectivity/ConnectionManager.h"
#include "ads/connectivity/InternetCheck.h"
#include "ads/connectivity/Network.h"
#include "ads/connectivity/WebsiteSettings.h"
#include "ads/util/AdConstants.h"
#include "ads/util/AdServices.h"
#include "platform/PlatformRegistration.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/SimulatedHttpClient.h"

using eng::HttpScript;
using eng::Log;
using nlohmann::json;
using namespace VantorInternetAvailability;

namespace {

// These must equal the default sites character for character, closing slash included: they serve
// both as keys into script.byUrl and as the expected request URLs.
const std::string kFirst = "https://www.google.com/";
const std::string kSecond = "http://www.yahoo.com/";

HttpScript::Rule Rule(HttpScript::Behaviour behaviour, int status = 200) {
    HttpScript::Rule r;
    r.behaviour = behaviour;
    r.status = status;
    return r;
}

// Builds a stored resource with one object that carries a WebsiteSettings component. An empty
// vector becomes an empty JSON array, so the component is still present and only its list is
// empty.
json Sites(const std::vector<std::string>& urls) {
    return {{"objects",
             {{{"name", "WebsiteSettingsData"},
               {"components", {{{"type", "WebsiteSettings"}, {"websitesToPing", urls}}}}}}}};
}

class ConnectivityTest : public ::testing::Test {
protected:
    eng::World world;
    HttpScript script;
    // Declared after world and script because it is built from both. Tests edit script after this
    // point and the client follows the edits.
    eng::SimulatedHttpClient http{world, script};
    eng::SimulatedReachability reachability;
    std::vector<ConnectionResult> answers;

    // The types are registered before a test can instantiate the stored settings by type name, and
    // the statics are cleared before the services are put in place.
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearLines();
        eng::RegisterPlatformTypes();
        RegisterAdsTypes();
        ResetAdsStatics();
        AdServices::Use({&http, &reachability, nullptr});
    }
    // AdServices was given pointers to members of this fixture, so it has to let go of them before
    // the fixture is destroyed.
    void TearDown() override {
        AdServices::Clear();
        ResetAdsStatics();
        Log::SetEcho(true);
    }

    // Appends instead of overwriting, so a callback that fires twice shows up as a second entry.
    // The lambda holds this and is valid only as long as the fixture.
    Network::Callback Record() {
        return [this](ConnectionResult r) { answers.push_back(r); };
    }
    // Turns seconds into whole frames at 60 a second. The added 0.5 rounds to the nearest frame,
    // since the cast alone would cut off a product that lands just under a whole number: 0.1 s
    // gives 6 frames, 2.5 s gives 150.
    void RunFor(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i)
            world.Step(kFrame);
    }
    // Compares whole lines, unlike Log::Contains, which also accepts a part of a line.
    size_t Count(const std::string& line) const {
        size_t n = 0;
        for (const std::string& l : Log::Lines())
            n += l == line;
        return n;
    }
};

}  // namespace

TEST_F(ConnectivityTest, TheDefaultSitesAreTwoPortalsOverHttpsThenHttp) {
    ASSERT_EQ(WebsiteSettings::DefaultSites().size(), 2u);
    // rfind with position 0 can match only at the start of the string, so a result of 0 means
    // "begins with".
    EXPECT_EQ(WebsiteSettings::DefaultSites()[0].rfind("https://", 0), 0u);
    EXPECT_EQ(WebsiteSettings::DefaultSites()[1].rfind("http://", 0), 0u);
    // The stored resource carries the same list.
    eng::GameObject* data = world.Instantiate(WebsiteSettings::kResourceName);
    EXPECT_EQ(data->GetComponent<WebsiteSettings>()->websitesToPing,
              WebsiteSettings::DefaultSites());
}

TEST_F(ConnectivityTest, WithBothSitesWorkingTheCallerHearsWorkingOnceAfterTheSettleWait) {
    Network::IsAvailable(world, Record());
    EXPECT_TRUE(AdConstants::isInternetBeingChecked);
    // No frame has run yet: both requests leave inside the call itself, not one after the other's
    // answer.
    ASSERT_EQ(http.requests().size(), 2u);
    EXPECT_EQ(http.requests()[0].url, kFirst);
    EXPECT_EQ(http.requests()[1].url, kSecond);
    EXPECT_DOUBLE_EQ(http.requests()[0].timeoutSeconds, 7.0);
    EXPECT_TRUE(
        Log::Contains("=============== Checking Internet at " + kFirst + " ==============="));

    RunFor(2.0);  // both answered in the first frame; 2 s of settling have not passed yet
    EXPECT_TRUE(answers.empty());
    RunFor(0.1);
    EXPECT_EQ(answers, std::vector<ConnectionResult>{ConnectionResult::Working});
    // Long enough for the second site's own settling to end as well, so a second callback would
    // have been recorded by now.
    RunFor(5.0);
    EXPECT_EQ(answers.size(), 1u) << "the second site's success is dropped";
    EXPECT_TRUE(AdConstants::isInternetAvaialble);
    EXPECT_FALSE(AdConstants::isInternetBeingChecked);
    EXPECT_TRUE(ConnectionManager::instance->isInternetAvailable);
    EXPECT_EQ(Count("=============== Working Internet at " + kFirst + " ==============="), 1u);
    EXPECT_EQ(Count("=============== Google is working ==============="), 1u);
    EXPECT_FALSE(Log::Contains("Working Internet at " + kSecond));
    EXPECT_TRUE(AdConstants::GetInternetStatus());
}

// One site fails quickly with a 404 while the other runs into its time-out. The failure verdict
// has to wait for the slower one: 7 s of time-out plus 2 s of settling makes 9 s, which the steps
// below bracket at 8.9 s and 9.1 s.
TEST_F(ConnectivityTest, WhenEverySiteFailsTheCallerHearsCannotReachWebsiteAfterTheLast) {
    script.byUrl[kFirst] = Rule(HttpScript::Behaviour::Answer, 404);
    script.byUrl[kSecond] = Rule(HttpScript::Behaviour::NeverAnswer);
    Network::IsAvailable(world, Record());
    RunFor(2.5);
    EXPECT_TRUE(Log::Contains("=============== Failed Internet at " + kFirst + " ==============="));
    // Starts at the two listed sites and has dropped by one for the 404. While a site is left the
    // caller hears nothing, because that site could still answer.
    EXPECT_EQ(ConnectionManager::instance->availableServers, 1);
    EXPECT_TRUE(answers.empty());
    RunFor(6.4);  // 8.9 s: the second site's 7 s timeout plus 2 s has not passed
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(AdConstants::isInternetBeingChecked);
    RunFor(0.2);
    EXPECT_EQ(answers, std::vector<ConnectionResult>{ConnectionResult::CannotReachWebsite});
    EXPECT_FALSE(AdConstants::isInternetAvaialble);
    EXPECT_FALSE(AdConstants::isInternetBeingChecked);
    EXPECT_FALSE(AdConstants::GetInternetStatus());
    RunFor(3.0);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ConnectivityTest, OneCleanAnswerIsEnoughAndHttpErrorsCountAsFailures) {
    struct Case {
        HttpScript::Rule first;
        HttpScript::Rule second;
        ConnectionResult answer;
    };
    // A 2xx status such as 204 counts as working, while 403 and 500 count the same as no
    // connection. The first two rows put the good answer second, so an early failure must not
    // decide the cycle.
    const std::vector<Case> cases = {
        {Rule(HttpScript::Behaviour::Fail), Rule(HttpScript::Behaviour::Answer, 200),
         ConnectionResult::Working},
        {Rule(HttpScript::Behaviour::Answer, 500), Rule(HttpScript::Behaviour::Answer, 204),
         ConnectionResult::Working},
        {Rule(HttpScript::Behaviour::Answer, 500), Rule(HttpScript::Behaviour::Answer, 403),
         ConnectionResult::CannotReachWebsite},
        {Rule(HttpScript::Behaviour::Fail), Rule(HttpScript::Behaviour::Fail),
         ConnectionResult::CannotReachWebsite},
    };
    for (const Case& c : cases) {
        // After a working cycle a further call answers without probing, so without this reset the
        // later rows would never reach their scripted sites.
        ResetAdsStatics();
        answers.clear();
        script.byUrl[kFirst] = c.first;
        script.byUrl[kSecond] = c.second;
        Network::IsAvailable(world, Record());
        RunFor(3.0);
        EXPECT_EQ(answers, std::vector<ConnectionResult>{c.answer}) << static_cast<int>(c.answer);
    }
}

// The running cycle belongs to the first caller. A later caller is not queued: it gets
// CannotReachWebsite immediately, even though the sites may turn out to work.
TEST_F(ConnectivityTest, ACallDuringACycleAnswersAtOnceAndStartsNoSecondCycle) {
    Network::IsAvailable(world, Record());
    std::vector<ConnectionResult> second;
    Network::IsAvailable(world, [&second](ConnectionResult r) { second.push_back(r); });
    EXPECT_EQ(second, std::vector<ConnectionResult>{ConnectionResult::CannotReachWebsite});
    EXPECT_EQ(http.requests().size(), 2u);
    // The system network is looked at before the running cycle is, so the immediate answer changes
    // to NetorkCardDisabled.
    reachability.SetOnline(false);
    Network::IsAvailable(world, [&second](ConnectionResult r) { second.push_back(r); });
    EXPECT_EQ(second.back(), ConnectionResult::NetorkCardDisabled);
    RunFor(3.0);
    // The first caller still hears Working although the network went offline meanwhile: a cycle
    // under way goes by its sites alone.
    EXPECT_EQ(answers, std::vector<ConnectionResult>{ConnectionResult::Working});
}

// The request count stays at 2 throughout, which shows that both later answers come from the
// reachability state and not from a new probe.
TEST_F(ConnectivityTest, AfterAWorkingCycleNoProbeRunsAndTheAnswerFollowsTheSystemNetwork) {
    Network::IsAvailable(world, Record());
    RunFor(3.0);
    ASSERT_EQ(answers.size(), 1u);
    Network::IsAvailable(world, Record());
    EXPECT_EQ(answers.back(), ConnectionResult::Working) << "not a \"no internet\" answer";
    EXPECT_EQ(http.requests().size(), 2u);

    reachability.SetOnline(false);
    EXPECT_FALSE(AdConstants::GetInternetStatus()) << "even after a successful probe";
    Network::IsAvailable(world, Record());
    EXPECT_EQ(answers.back(), ConnectionResult::NetorkCardDisabled);
    EXPECT_EQ(http.requests().size(), 2u);
}

TEST_F(ConnectivityTest, AnEmptySiteListAnswersCannotReachWebsiteAtOnce) {
    // The list has to be replaced before the first call, which reads it to start the cycle.
    world.resources().PutResource("WebsiteSettingsData", Sites({}));
    Network::IsAvailable(world, Record());
    EXPECT_EQ(answers, std::vector<ConnectionResult>{ConnectionResult::CannotReachWebsite});
    EXPECT_TRUE(
        Log::Contains("=============== No website to check the internet at in WebsiteSettingsData "
                      "==============="));
    // With no site to wait for, nothing would clear this flag later, and a flag left set would
    // turn away the following calls as if a cycle were running.
    EXPECT_FALSE(AdConstants::isInternetBeingChecked);
    EXPECT_TRUE(http.requests().empty());
}

// Two ways for the resource to be unusable: an object without the component, and a component whose
// type is not registered. Each is logged, and each caller still gets an answer without a frame
// being stepped.
TEST_F(ConnectivityTest, AMissingOrBrokenSiteListIsLoggedAndAnswered) {
    world.resources().PutResource("WebsiteSettingsData",
                                  {{"objects", {{{"name", "WebsiteSettingsData"}}}}});
    Network::IsAvailable(world, Record());
    EXPECT_TRUE(Log::Contains("WebsiteSettingsData: the resource holds no WebsiteSettings"));

    ResetAdsStatics();
    eng::World other;
    other.resources().PutResource(
        "WebsiteSettingsData",
        {{"objects", {{{"name", "W"}, {"components", {{{"type", "NoSuchType"}}}}}}}});
    Network::IsAvailable(other, Record());
    EXPECT_TRUE(Log::Contains("NoSuchType"));
    EXPECT_EQ(answers, std::vector<ConnectionResult>(2, ConnectionResult::CannotReachWebsite));
}

TEST_F(ConnectivityTest, TheSitesOfTheStoredListAreProbedInOrder) {
    world.resources().PutResource(
        "WebsiteSettingsData",
        Sites({"http://a.example/", "http://b.example/", "http://c.example/"}));
    // Fails the first two sites, leaving the third as the only one that can make the cycle
    // succeed.
    script.fallback = Rule(HttpScript::Behaviour::Fail);
    script.byUrl["http://c.example/"] = Rule(HttpScript::Behaviour::Answer);
    Network::IsAvailable(world, Record());
    ASSERT_EQ(http.requests().size(), 3u);
    EXPECT_EQ(http.requests()[2].url, "http://c.example/");
    RunFor(3.0);
    EXPECT_EQ(answers, std::vector<ConnectionResult>{ConnectionResult::Working});
    // The default site's line reads "Google is working ====", so this fragment would match it, but
    // not the "Working Internet at" lines.
    EXPECT_FALSE(Log::Contains("is working =")) << "not a default site";
}

TEST_F(ConnectivityTest, ASceneLoadDuringACycleEndsItAsFailedAndTheNextCallProbesAgain) {
    world.resources().PutScene("Next", {{"objects", json::array()}});
    script.fallback = Rule(HttpScript::Behaviour::NeverAnswer);
    Network::IsAvailable(world, Record());
    ConnectionManager* first = ConnectionManager::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "ConnectionManager");
    RunFor(1.0);
    // The manager lives in the scene, so it goes away with it at the next step. Its caller must
    // still be answered, and the busy flag must be cleared, or later calls would be refused.
    world.LoadScene("Next");
    world.Step(kFrame);
    EXPECT_EQ(ConnectionManager::instance, nullptr);
    EXPECT_FALSE(AdConstants::isInternetBeingChecked);
    EXPECT_TRUE(Log::Contains("Internet check stopped: its scene was unloaded"));
    world.Step(kFrame);
    EXPECT_EQ(answers, std::vector<ConnectionResult>{ConnectionResult::CannotReachWebsite});

    script.fallback = Rule(HttpScript::Behaviour::Answer);
    Network::IsAvailable(world, Record());
    EXPECT_NE(ConnectionManager::instance, nullptr);
    // Two requests from the stopped cycle and two from the new one.
    EXPECT_EQ(http.requests().size(), 4u);
    // Runs to about 11 s after the first cycle began, past its 9 s of time-out and settling, so
    // its late results have had their chance to reach the callback.
    RunFor(10.0);
    EXPECT_EQ(answers.back(), ConnectionResult::Working);
    EXPECT_EQ(answers.size(), 2u) << "the first cycle's late time-outs are dropped";
}

TEST_F(ConnectivityTest, TheManagerIsMadeOnceAndReused) {
    ConnectionManager& a = ConnectionManager::Instance(world);
    ConnectionManager& b = ConnectionManager::Instance(world);
    EXPECT_EQ(&a, &b);
    // Searching by name also catches a second object that the static instance does not point to.
    EXPECT_EQ(world.FindAllByName("ConnectionManager").size(), 1u);
}

TEST_F(ConnectivityTest, WithoutAnHttpClientEverySiteFails) {
    // Replaces the services set by SetUp before the call. A null client has to count as a failure
    // of each site, so that the caller is still answered.
    AdServices::Use({nullptr, &reachability, nullptr});
    Network::IsAvailable(world, Record());
    RunFor(2.5);
    EXPECT_EQ(answers, std::vector<ConnectionResult>{ConnectionResult::CannotReachWebsite});
}

TEST_F(ConnectivityTest, CheckMyInternetOnlyLogsTheAnswer) {
    InternetCheck::CheckMyInternet(world);
    RunFor(2.5);
    EXPECT_EQ(Count("Internet Available"), 1u);
    // Calls the handler directly for the two negative answers. Both log the same line, hence the
    // count of 2.
    InternetCheck::OnInternetResponse(ConnectionResult::NetorkCardDisabled);
    InternetCheck::OnInternetResponse(ConnectionResult::CannotReachWebsite);
    EXPECT_EQ(Count("Internet Not Available"), 2u);
}
