/*
 * Covers how remote configuration values reach the controller: as the device profile, as on/off
 * switches and as the list handed to subscribers. Launch starts a fetch, and the ad network is
 * initialised once that fetch ends, even if it was throttled or failed. Activated values are kept
 * in the store and carry over to the next launch of the same test. A test of the remote profile
 * therefore needs two fetches, while a switch can be read as soon as one fetch has been activated.
 */
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AdControllerFixture.h"
#include "ads/config/RemoteSwitch.h"
#include "ads/util/AdConstants.h"
#include "platform/services/RemoteConfig.h"

using eng::adnet::AdFormat;
using Outcome = eng::RemoteServerScript::Outcome;

namespace {

// A profile that marks every Android device low-end (its one Any entry's memory threshold is
// far above any device's memory).
std::string LowEndProfile() {
    // limitAds stays false, so the missing interstitial request in the low-end run comes from
    // lowEndDevice and not from a limit on ads.
    const nlohmann::json lowEnd = {{"lowEndDevice", true}, {"limitAds", false}};
    return nlohmann::json{
        {"platform", "Android"},
        {"androidSettings",
         {{{"os", "Any"},
           {"deviceHardware",
            {{"threshold_SystemMemory", 1 << 20}, {"onLowMemorySettings", lowEnd}}},
           {"threshold_BatteryLevel", 0}}}},
        {"lowEndDeviceSettings", {{"banner", true}}}}
        .dump();
}

class AdControllerRemoteConfigTest : public AdControllerFixture {
protected:
    eng::RemoteServerScript& server() { return outside().remote; }
};

}  // namespace

TEST_F(AdControllerRemoteConfigTest, AThrottledFetchStillInitialisesWithTheLocalProfile) {
    server().outcome = Outcome::Throttled;
    Launch();
    RunUntil(2.65);
    EXPECT_TRUE(Logged("Firebase Local Json Activated"));
    EXPECT_TRUE(Logged("Fetch throttled until "));
    // The whole list is compared, so order counts: LOCAL_JSON is reported before the fetch's own
    // outcome.
    EXPECT_EQ(ads().remoteConfigReports(),
              (std::vector<std::string>{"FETCH_ERROR", "LOCAL_JSON",
                                        "FETCH_COMPLETED_UNZIPPING_THROTTLED"}));
    RunUntil(8.0);
    EXPECT_TRUE(network().initialized());
    EXPECT_EQ(Requests(AdFormat::Interstitial), 1);
}

TEST_F(AdControllerRemoteConfigTest, AFailedFetchInitialisesWithTheLocalProfile) {
    server().outcome = Outcome::Error;
    Launch();
    RunUntil(8.0);
    EXPECT_TRUE(Logged("Fetch failed for unknown reason"));
    EXPECT_EQ(
        ads().remoteConfigReports(),
        (std::vector<std::string>{"FETCH_ERROR", "LOCAL_JSON", "FETCH_COMPLETED_UNZIPPING_ERROR"}));
    EXPECT_TRUE(network().initialized());
}

TEST_F(AdControllerRemoteConfigTest, APendingFetchLeavesTheNetworkUninitialisedForTheRun) {
    server().outcome = Outcome::Pending;
    Launch();
    // Far beyond the 8 s by which the other tests find the network initialised, so a merely late
    // start would be caught.
    RunUntil(20.0);
    EXPECT_TRUE(Logged("Latest Fetch call still pending."));
    EXPECT_EQ(network().InitializeCalls(), 0);
    EXPECT_FALSE(ads().canShowAds);
    EXPECT_FALSE(ads().isFirstAdsFlowdone);
    EXPECT_EQ(Requests(AdFormat::Interstitial), 0);
}

// The profile read right after a fetch is the one the previous run activated: the remote
// profile takes effect from the next launch.
TEST_F(AdControllerRemoteConfigTest, TheRemoteDeviceProfileTakesEffectFromTheNextRun) {
    server().Set("New_Device_Settings_Json", LowEndProfile());
    Launch();
    RunUntil(8.0);
    EXPECT_FALSE(AdConstants::isLowEndDevice) << "this run read the profile active before";
    EXPECT_EQ(Requests(AdFormat::Interstitial), 1);
    // The key is active by now, but its value is a JSON text and not "true", so it reads as off.
    EXPECT_EQ(RemoteSwitch::Read(world(), "New_Device_Settings_Json"), false)
        << "a profile is no switch";

    // The second launch uses the same store, where the first one left the activated profile.
    // Requests are counted anew for each launch, so the first run's interstitial request does not
    // disturb the 0 expected below.
    Launch();
    RunUntil(8.0);
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    EXPECT_EQ(ads().getJsonRemoteConfigValue(), LowEndProfile());
    EXPECT_EQ(Requests(AdFormat::Interstitial), 0);
    EXPECT_FALSE(ads().canShowAds);
}

// The configured name holds the key: a key that is a fragment of it matches too, and the
// first match in the service's order wins.
TEST_F(AdControllerRemoteConfigTest, TheFirstKeyInsideTheConfiguredNameGivesTheProfile) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> entries;
        std::string wanted;  // empty: the local profile stays
    };
    // The configured name is New_Device_Settings_Json. Device_Settings and Settings_Json lie
    // inside it, so whichever is listed first wins; New_Banner_Ad_Active does not and is passed
    // over. The _V2 key is longer than the name, so it cannot lie inside it and the local profile
    // stays.
    const std::vector<Case> cases = {
        {{{"Device_Settings", "fragment"}, {"New_Device_Settings_Json", "full"}}, "fragment"},
        {{{"New_Device_Settings_Json", "full"}, {"Device_Settings", "fragment"}}, "full"},
        {{{"New_Banner_Ad_Active", "true"}, {"Settings_Json", "tail"}}, "tail"},
        {{{"New_Device_Settings_Json_V2", "longer"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        server().entries = c.entries;
        SetField("jsonDefaultValue", "");
        Launch();
        RunUntil(3.0);
        // Taken after the first fetch, which found no activated values to read, so this is the
        // baseline for the row without a match.
        const std::string local = ads().getJsonRemoteConfigValue();
        ads().LowDeviceCheck();  // a second fetch reads what the first one activated
        RunFor(1.0);
        EXPECT_EQ(ads().getJsonRemoteConfigValue(), c.wanted.empty() ? local : c.wanted);
        // The rows share one store. Without this the last row's first fetch would find the "tail"
        // entry of the row before, and its baseline would no longer be the local profile.
        store.DeleteKey(eng::RemoteConfig::kActiveValuesKey);
    }
}

TEST_F(AdControllerRemoteConfigTest, SubscribersHearEveryRemoteValueInTheServicesOrder) {
    // Static because Heard is a plain static function and cannot capture a local variable. It also
    // outlives the test body, hence the clear before use.
    static std::vector<std::string> keys;
    keys.clear();
    struct Listener {
        static void Heard(const AdEventHooks::RemoteValues& values) {
            for (const auto& [key, value] : values)
                keys.push_back(key + "=" + value.StringValue());
        }
    };
    // Deliberately not alphabetical: New_Banner_Ad_Active would come first if the values were
    // sorted on the way to the subscribers.
    server().entries = {{"New_ShowRateUSButton", "true"}, {"New_Banner_Ad_Active", "false"}};
    Launch();  // activates them for the next fetch
    RunUntil(3.0);
    // Added after the first fetch has ended, so the list holds what the second fetch reports and
    // nothing from the first.
    AdController::onFirebaseRemoteConfigSuccess.Add(&Listener::Heard);
    ads().LowDeviceCheck();
    RunFor(1.0);
    EXPECT_EQ(keys, (std::vector<std::string>{"New_ShowRateUSButton=true",
                                              "New_Banner_Ad_Active=false"}));
    EXPECT_EQ(ads().fetchValue.size(), 2u);
}

TEST_F(AdControllerRemoteConfigTest, SwitchesReadTheActiveValueAtTheMomentTheyAreRead) {
    Launch();
    // No time has passed since Launch, so no fetch has ended and there is no active value to read.
    EXPECT_FALSE(RemoteSwitch::Read(world(), "New_ShowRateUSButton")) << "fresh install";
    server().Set("New_ShowRateUSButton", "true");
    RunUntil(3.0);
    EXPECT_TRUE(RemoteSwitch::Read(world(), "New_ShowRateUSButton"));
    EXPECT_FALSE(RemoteSwitch::Read(world(), "New_ShowMoreGamesButton")) << "a missing key";
}

TEST_F(AdControllerRemoteConfigTest, WithoutRemoteConfigurationSwitchesReadWhatWasActivated) {
    server().Set("New_ShowRateUSButton", "true");
    Launch();
    RunUntil(8.0);
    // Takes effect with the next Launch, which then fetches nothing: the value set on the server
    // below never arrives, while the one activated in the first run is still read from the store.
    SetField("useRemoteConfig", "false");
    server().Set("New_ShowMoreGamesButton", "true");
    Launch();
    RunUntil(8.0);
    EXPECT_TRUE(RemoteSwitch::Read(world(), "New_ShowRateUSButton")) << "kept from the last run";
    EXPECT_FALSE(RemoteSwitch::Read(world(), "New_ShowMoreGamesButton")) << "never fetched";
    // With fetching turned off, initialisation has no fetch to wait for and still goes ahead.
    EXPECT_TRUE(network().initialized());
}
