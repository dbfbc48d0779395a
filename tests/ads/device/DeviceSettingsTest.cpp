/*
 * Runs device profiles through DeviceSettingsManager: JSON text is parsed into its deviceSettings
 * record, the entries that fit the device are compared with its readings, and a low reading sets
 * marks and show flags in AdConstants. The fixture supplies a fake device, a world holding the
 * manager and a list of the report names sent out. A test sets the device, imports a profile, then
 * reads AdConstants, the log and the reports. Flags, services, report sink and log outlive a
 * single test, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdsRegistration.h"
#include "ads/device/DeviceProfileReports.h"
#include "ads/device/DeviceSettingsJson.h"
#include "ads/device/DeviceSettingsManager.h"
#include "ads/util/AdConstants.h"
#include "ads/util/AdServices.h"
#include "platform/PlatformRegistration.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DeviceInfo.h"

using eng::Log;
using nlohmann::json;

namespace {

// A reaction writes both marks, so Reaction(false, false) clears marks that an earlier entry set
// instead of leaving them alone.
json Reaction(bool lowEnd, bool limit) {
    return {{"lowEndDevice", lowEnd}, {"limitAds", limit}};
}

// An entry whose every reading reacts with `reaction`, at the thresholds given.
json Entry(const std::string& os, int memory, int graphics, int battery, json reaction) {
    // The battery threshold sits beside deviceHardware because the entry's own value is the one
    // that counts. Spell the keys exactly as here: an unknown key is only logged and skipped, so a
    // typo would leave a default threshold or reaction in force.
    return {{"os", os},
            {"deviceHardware",
             {{"threshold_SystemMemory", memory},
              {"onLowMemorySettings", reaction},
              {"threshold_GraphicsMemory", graphics},
              {"onlowGraphicsMemorySettings", reaction},
              {"onLowBatterySettings", reaction}}},
            {"threshold_BatteryLevel", battery}};
}

// Absent flags read as false, so applying this set turns every other ad format off.
json BannerOnly() {
    return {{"banner", true}};
}

// The three sets differ on purpose, so the flags tell which one was applied: banner alone is the
// low-end set, banner with rewarded the limit set, native alone the low-memory set.
json Profile(const std::string& platform, json android, json ios = json::array()) {
    return {{"platform", platform},
            {"androidSettings", android},
            {"iosSettings", ios},
            {"lowEndDeviceSettings", BannerOnly()},
            {"limitadsettings", {{"banner", true}, {"RewardedAd", true}}},
            {"lowMemorySettings", {{"native", true}}}};
}

// True after AdConstants::Reset(). Each set in Profile leaves some flag off, so this still being
// true after an import shows that no set was applied.
bool AllFlagsOn() {
    return AdConstants::showBannerAd && AdConstants::showAdaptiveBannerAd &&
           AdConstants::showNativeBannerAd && AdConstants::showStaticAd &&
           AdConstants::showInterstitialAd && AdConstants::showRewardedAd &&
           AdConstants::showRewardedInterstitialAd && AdConstants::showAppOpenAd;
}

// GoogleTest builds a new fixture for each test, so the device, world and reports start fresh;
// only the static state needs resetting by hand.
class DeviceSettingsTest : public ::testing::Test {
protected:
    // The headless default device: "Android OS 12", 4096 MB, 1024 MB graphics, 80 % battery.
    eng::DeviceInfo device{eng::DeviceValues{"Android OS 12 / API-31", 4096, 1024, 0.8f, {}}};
    // Declared after device, so it is destroyed first and its objects never outlive the device.
    eng::World world;
    // Set in SetUp to the component added to an object of world; it is not deleted here.
    DeviceSettingsManager* manager = nullptr;
    // Report names in the order they were sent, added by the sink that SetUp installs.
    std::vector<std::string> reports;

    // The manager is created last, once the flags are reset and the device and the sink are in
    // place.
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearLines();
        AdConstants::Reset();
        AdServices::Use({nullptr, nullptr, &device});
        DeviceProfileReports::SetSink([this](const std::string& name) { reports.push_back(name); });
        manager = world.CreateObject("RemoteDeviceSettings")->AddComponent<DeviceSettingsManager>();
    }
    // The sink captures this fixture and the services hold the address of device. Both are dropped
    // here, before the members are destroyed, or a later test could reach freed memory through
    // them.
    void TearDown() override {
        DeviceProfileReports::SetSink(nullptr);
        AdServices::Clear();
        AdConstants::Reset();
        Log::SetEcho(true);
    }
    // Changes the values in place. The services keep pointing at the same object, so the next
    // import sees the new readings without registering again. Battery is a fraction of 1, with -1
    // for no battery.
    void Device(const std::string& os, int memory, int graphics, float battery) {
        device.SetValues(eng::DeviceValues{os, memory, graphics, battery, {}});
    }
};

}  // namespace

TEST_F(DeviceSettingsTest, AbsentFieldsKeepTheirDefaultsAndTheEntryBatteryReplacesTheHardwares) {
    const auto doc = DeviceSettingsJson::Parse(R"({"platform": "Android",
        "androidSettings": [{"os": "Android_9_0", "deviceHardware": {"threshold_BatteryLevel": 55}}]})",
                                               "test");
    // Stops the test here, since the next line dereferences doc.
    ASSERT_TRUE(doc);
    const DeviceSettings s = doc->ToSettings("test");
    ASSERT_EQ(s.androidSettings.size(), 1u);
    const DeviceHardwareSettings& hw = s.androidSettings[0].deviceHardware;
    EXPECT_EQ(s.androidSettings[0].os, AndroidOS::Android_9_0);
    EXPECT_EQ(hw.threshold_SystemMemory, 2048);
    EXPECT_EQ(hw.threshold_GraphicsMemory, 512);
    EXPECT_EQ(hw.threshold_BatteryLevel, 20) << "the entry's own default replaces 55";
    EXPECT_EQ(hw.onLowMemorySettings, DeviceLowMemorySettings{});
    EXPECT_EQ(s.lowEndDeviceSettings, AdsControl{}) << "absent flags are false";
    EXPECT_TRUE(s.iosSettings.empty());
}

TEST_F(DeviceSettingsTest, AnEmptyDocumentChangesNothing) {
    // Fills the record first, so that keeping it can be told from clearing it. The default device
    // has 4096 MB against a threshold of 8192, hence the low-end mark.
    manager->GetJson(Profile("Android", json::array({Entry("Android_12", 8192, 8192, 100,
                                                           Reaction(true, false))}))
                         .dump());
    ASSERT_TRUE(AdConstants::isLowEndDevice);
    const DeviceSettings before = manager->deviceSettings;
    // Wipes the marks and the log but not the record. If an empty text led to another check of the
    // kept record, this device would be marked low-end again and the log would have lines.
    AdConstants::Reset();
    Log::ClearLines();
    for (const char* text : {"", "   \n", "null"}) {
        manager->GetJson(text);
        EXPECT_EQ(manager->deviceSettings, before) << "'" << text << "'";
    }
    EXPECT_TRUE(AllFlagsOn());
    EXPECT_FALSE(AdConstants::isLowEndDevice);
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(DeviceSettingsTest, ABadDocumentIsAnErrorNamingThePlaceAndLeavesTheRecordAsItWas) {
    // The message is matched as a part of the error text. Syntax errors name a line, while errors
    // in a value name its path, with list indexes counted from 0: /androidSettings/1/os is the
    // second entry.
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"{\"platform\": \"Android\",\n \"androidSettings\": [}", "remote: line 2"},
        {R"({"platform": "android"})", "remote: /platform: no DeviceType member 'android'"},
        {R"({"androidSettings": []})", "remote: /platform: no DeviceType member ''"},
        {R"({"platform": "Android", "androidSettings": [{"os": "Android_12"}, {"os": "Android_13"}]})",
         "remote: /androidSettings/1/os: no AndroidOS member 'Android_13'"},
        {R"({"platform": "Ios", "iosSettings": [{"os": "ios_13"}]})",
         "remote: /iosSettings/0/os: no IOSOS member 'ios_13'"},
        {R"({"platform": "Android", "androidSettings": [{"os": "Any", "threshold_BatteryLevel": "15"}]})",
         "remote: /androidSettings/0/threshold_BatteryLevel: expected an integer"},
        {R"({"platform": "Android", "lowEndDeviceSettings": {"banner": 1}})",
         "remote: /lowEndDeviceSettings/banner: expected true or false"},
        {R"({"platform": "Android", "androidSettings": {"os": "Any"}})",
         "remote: /androidSettings: expected a list"},
        {R"({"platform": "Android", "androidSettings": [{"os": "Any", "deviceHardware": {"threshold_SystemMemory": 99999999999}}]})",
         "out of range"},
        {R"([1, 2])", "remote: /: expected an object"},
        {std::string(DeviceSettingsJson::kMaxDocumentBytes, ' ') + "{}", "remote: "},
        {std::string(100, '[') + std::string(100, ']'), "remote: line 1"},
    };
    // Most cases name Android, so a record overwritten before the error was found would differ
    // from this one.
    manager->deviceSettings.platform = DeviceType::Ios;
    const DeviceSettings before = manager->deviceSettings;
    for (const Case& c : cases) {
        // A try block instead of EXPECT_THROW, because the text of the error is checked too.
        try {
            manager->GetJson(c.text, "remote");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DeviceSettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << " (expected " << c.message << ")";
        }
        EXPECT_EQ(manager->deviceSettings, before) << c.text;
    }
    // None of the refused documents got as far as applying a set of flags.
    EXPECT_TRUE(AllFlagsOn());
}

TEST_F(DeviceSettingsTest, UnknownKeysAreLoggedAndSkipped) {
    // One unknown key is at the top level and one, misspelled on purpose, is two levels down, so
    // the log must give the path of the object that holds it.
    manager->GetJson(R"({"platform": "Android", "version": 3,
        "androidSettings": [{"os": "Android_12", "deviceHardware": {"threshold_SystemMemroy": 8192}}]})",
                     "remote");
    EXPECT_TRUE(Log::Contains("remote: /: unknown key 'version' skipped"));
    EXPECT_TRUE(
        Log::Contains("remote: /androidSettings/0/deviceHardware: unknown key "
                      "'threshold_SystemMemroy' skipped"));
    ASSERT_EQ(manager->deviceSettings.androidSettings.size(), 1u);
    // The misspelled key carried 8192; 2048 is the default, so the value was not taken from it.
    EXPECT_EQ(manager->deviceSettings.androidSettings[0].deviceHardware.threshold_SystemMemory,
              2048);
}

TEST_F(DeviceSettingsTest, TheLocalDefaultProfileLeavesAStrongDeviceAloneAndMarksAWeakOne) {
    // The logo scene's profile: one Any entry at 1024 MB / 256 MB / 15 %, each reaction low-end.
    const std::string profile =
        Profile("Android", json::array({Entry("Any", 1024, 256, 15, Reaction(true, false))}))
            .dump();
    // The default device is above each threshold: 4096 MB over 1024, 1024 MB graphics over 256 and
    // 80 % over 15 %. The entry is detected but nothing reacts.
    manager->GetJson(profile);
    EXPECT_FALSE(AdConstants::isLowEndDevice);
    EXPECT_TRUE(AllFlagsOn());
    EXPECT_TRUE(Log::Contains("========== Any Detected ============="));
    EXPECT_TRUE(reports.empty());

    // Only the memory drops, to exactly the threshold. Graphics and battery stay above theirs, so
    // one report is expected.
    Device("Android OS 12", 1024, 1024, 0.8f);
    manager->GetJson(profile);
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    EXPECT_FALSE(AdConstants::limitAds);
    EXPECT_TRUE(AdConstants::showBannerAd);
    EXPECT_FALSE(AdConstants::showInterstitialAd);
    EXPECT_FALSE(AdConstants::showAppOpenAd);
    EXPECT_TRUE(Log::Contains("========== Any Has low Ram than threshold ============="));
    EXPECT_EQ(reports, std::vector<std::string>{"LOW_RAM_OS_Any_RAM_1024"});
}

TEST_F(DeviceSettingsTest, MemoryAtTheThresholdIsLow) {
    // The document gives no memory threshold, so the default of 2048 applies and equals the
    // device's 2048. Graphics (4096 over 512) and battery (100 % over 20 %) stay above their
    // defaults.
    Device("Android OS 11", 2048, 4096, 1.0f);
    manager->GetJson(R"({"platform": "Android", "limitadsettings": {"banner": true},
        "androidSettings": [{"os": "Android_11", "deviceHardware": {"onLowMemorySettings": {"limitAds": true}}}]})");
    EXPECT_TRUE(Log::Contains("========== Android OS 11 Detected ============="));
    EXPECT_TRUE(Log::Contains("========== Android OS 11 Has low Ram than threshold ============="));
    EXPECT_TRUE(AdConstants::limitAds);
    ASSERT_TRUE(manager->currentAndroidDevice);
    EXPECT_EQ(manager->currentAndroidDevice->os, AndroidOS::Android_11);
    // An Android entry matched by its version reports the system's display name, here "Android OS
    // 11", not the member name Android_11.
    EXPECT_EQ(reports, std::vector<std::string>{"LOW_RAM_OS_Android OS 11_RAM_2048"});
}

TEST_F(DeviceSettingsTest, BatteryThresholdsCompareAsFractions) {
    struct Case {
        float battery;
        int threshold;
        bool low;
        std::string report;
    };
    const std::vector<Case> cases = {
        {-1.0f, 0, true, "LOW_BATTERY_OS_Android OS 12_BATTERY_-1"},  // no battery
        {0.2f, 20, true, "LOW_BATTERY_OS_Android OS 12_BATTERY_0.2"},
        {0.21f, 20, false, ""},
        {0.0f, 0, true, "LOW_BATTERY_OS_Android OS 12_BATTERY_0"},
    };
    for (const Case& c : cases) {
        // Marks and reports stay from one import to the next, so each case clears them first.
        AdConstants::Reset();
        reports.clear();
        Device("Android OS 12", 8192, 8192, c.battery);
        // Thresholds of 1 MB against 8192 MB keep memory and graphics out of it; only the battery
        // can react.
        manager->GetJson(Profile("Android", json::array({Entry("Android_12", 1, 1, c.threshold,
                                                               Reaction(true, false))}))
                             .dump());
        EXPECT_EQ(AdConstants::isLowEndDevice, c.low) << c.battery << " vs " << c.threshold;
        EXPECT_EQ(reports, c.low ? std::vector<std::string>{c.report} : std::vector<std::string>{});
    }
}

TEST_F(DeviceSettingsTest, AnIosProfileOnAnAndroidDeviceAppliesOnlyItsAnyEntries) {
    Device("Android OS 12", 512, 128, 0.05f);
    // The two entries that must not run would find every reading low and set limitAds. Only the
    // Any entry asks for the low-end mark, so the two marks show which entry was applied.
    manager->GetJson(
        Profile("Ios", json::array({Entry("Android_12", 8192, 8192, 100, Reaction(false, true))}),
                json::array({Entry("IOS_13", 8192, 8192, 100, Reaction(false, true)),
                             Entry("Any", 1024, 64, 0, Reaction(true, false))}))
            .dump());
    EXPECT_FALSE(Log::Contains("iPhone OS 13 Detected"));
    EXPECT_FALSE(Log::Contains("Android OS 12 Detected")) << "the document's platform decides";
    EXPECT_TRUE(Log::Contains("========== Any Detected ============="));
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    EXPECT_FALSE(AdConstants::limitAds);
    ASSERT_TRUE(manager->currentIosDevice);
    EXPECT_EQ(manager->currentIosDevice->os, IOSOS::Any);
    EXPECT_FALSE(manager->currentAndroidDevice);
    EXPECT_EQ(reports, (std::vector<std::string>{"LOW_RAM_OS_Any_RAM_512"}))
        << "graphics 128 > 64 and battery 5 % > 0 % are fine";
}

TEST_F(DeviceSettingsTest, IosEntriesReportTheirMemberNames) {
    // The entry for iPhone OS 13 also matches the minor version 13.4. Memory (1024 up to 2048) and
    // graphics (256 up to 512) are low, while the battery at 50 % is above 10 %.
    Device("iPhone OS 13.4", 1024, 256, 0.5f);
    manager->GetJson(Profile("Ios", json::array(),
                             json::array({Entry("IOS_13", 2048, 512, 10, Reaction(true, false))}))
                         .dump());
    EXPECT_TRUE(Log::Contains("========== iPhone OS 13 Detected ============="));
    // Unlike the Android entries matched by version, iOS entries report the member name, although
    // the log line above uses the display name. Memory is reported before graphics.
    EXPECT_EQ(reports, (std::vector<std::string>{"LOW_RAM_OS_IOS_13_RAM_1024",
                                                 "LOW_GRAPHICS_OS_IOS_13_GRAPHICS_MEMORY_256"}));
}

TEST_F(DeviceSettingsTest, AndroidAnyEntriesRunOnlyWhenTheFirstPassAppliedNothing) {
    // Would find the default device low on every reading and set limitAds, a mark the specific
    // entry never sets. It comes first in the list, so list order alone would run it first.
    const json any = Entry("Any", 8192, 8192, 100, Reaction(false, true));
    // The matching specific entry finds the device fine: the Any entry runs in the fallback.
    manager->GetJson(Profile("Android", json::array({any, Entry("Android_12", 1024, 256, 15,
                                                                Reaction(true, false))}))
                         .dump());
    const std::vector<std::string> lines = Log::Lines();
    // The first line names the specific entry although the Any entry is listed before it: the
    // first pass leaves Any entries out.
    ASSERT_EQ(lines.front(), "========== Android OS 12 Detected =============");
    EXPECT_TRUE(Log::Contains("========== Any Detected ============="));
    EXPECT_TRUE(AdConstants::limitAds);
    // The fallback also replaces the current entry that the first pass had set.
    EXPECT_EQ(manager->currentAndroidDevice->os, AndroidOS::Any);
    EXPECT_EQ(reports.front(), "LOW_RAM_OS_Any_RAM_4096") << "the fallback reports member names";

    // The specific entry reacts: the Any entry is not run at all.
    AdConstants::Reset();
    // Without this, the "Any Detected" line of the first import would still be found below.
    Log::ClearLines();
    // Memory now equals the specific entry's 1024 MB threshold, so the first pass reacts and the
    // fallback is not needed.
    Device("Android OS 12", 1024, 1024, 0.8f);
    manager->GetJson(Profile("Android", json::array({any, Entry("Android_12", 1024, 256, 15,
                                                                Reaction(true, false))}))
                         .dump());
    EXPECT_FALSE(Log::Contains("Any Detected"));
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    EXPECT_FALSE(AdConstants::limitAds);
}

TEST_F(DeviceSettingsTest, WithBothMarksTheLimitSetWinsAndTheLastReactionDecidesTheMarks) {
    // Only memory is low, 1024 against 2048, so the entry reacts once.
    Device("Android OS 12", 1024, 1024, 0.8f);
    manager->GetJson(
        Profile("Android", json::array({Entry("Android_12", 2048, 256, 15, Reaction(true, true))}))
            .dump());
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    EXPECT_TRUE(AdConstants::limitAds);
    EXPECT_TRUE(AdConstants::showBannerAd);
    // The rewarded flag tells the two sets apart, as both turn the banner on.
    EXPECT_TRUE(AdConstants::showRewardedAd) << "limitadsettings, not lowEndDeviceSettings";
    EXPECT_FALSE(AdConstants::showRewardedInterstitialAd);
    EXPECT_FALSE(AdConstants::showInterstitialAd);

    // A later matching entry overrides the marks; the flags keep the last set applied.
    manager->GetJson(
        Profile("Android",
                json::array({Entry("Android_12", 2048, 256, 15, Reaction(true, true)),
                             Entry("Android_12", 2048, 256, 15, Reaction(false, false))}))
            .dump());
    // Each matching entry runs in turn. The second reaction sets both marks to false, and with
    // neither mark there is no set to apply, so the flags keep what the limit set gave them.
    EXPECT_FALSE(AdConstants::isLowEndDevice);
    EXPECT_FALSE(AdConstants::limitAds);
    EXPECT_TRUE(AdConstants::showRewardedAd);
    EXPECT_FALSE(AdConstants::showInterstitialAd);
}

TEST_F(DeviceSettingsTest, TheLowMemorySetReplacesTheFlagsAndNamesTheCurrentAndroidEntry) {
    // The record still has its defaults, in which each flag is false, so applying its low-memory
    // set turns the banner off.
    manager->ApplyLowMemorySettings();
    EXPECT_FALSE(AdConstants::showBannerAd) << "the record exists before any import";
    EXPECT_TRUE(reports.empty()) << "no Android entry has been checked";

    // No reading is low here: 8192 MB against 1 and a full battery against 0 %. The entry still
    // becomes the current one just by matching, and that is where the report gets its name.
    Device("Android OS 8.1", 8192, 8192, 1.0f);
    manager->GetJson(
        Profile("Android", json::array({Entry("Android_8_1", 1, 1, 0, Reaction(true, false))}))
            .dump());
    manager->ApplyLowMemorySettings();
    // The native flag was turned off by the first call, so it being on shows that the imported set
    // replaced the default one.
    EXPECT_TRUE(AdConstants::showNativeBannerAd);
    EXPECT_FALSE(AdConstants::showBannerAd);
    EXPECT_EQ(reports, std::vector<std::string>{"LOW_MEMORY_OS_Android_8_1"});
}

TEST_F(DeviceSettingsTest, WithoutDeviceInformationNothingIsChecked) {
    // Takes away the device that SetUp registered. The entry below would find the default device
    // low on every reading, so untouched flags mean that the comparison was skipped.
    AdServices::Clear();
    manager->GetJson(
        Profile("Android", json::array({Entry("Any", 99999, 99999, 100, Reaction(true, true))}))
            .dump());
    EXPECT_TRUE(AllFlagsOn());
    EXPECT_TRUE(Log::Contains("Device settings: no device information"));
}

TEST_F(DeviceSettingsTest, OperatingSystemNamesFollowTheTables) {
    EXPECT_EQ(DeviceSettingsManager::GetAndroidOSName({AndroidOS::Android_5_0, {}}),
              "Android OS 5.0");
    EXPECT_EQ(DeviceSettingsManager::GetAndroidOSName({AndroidOS::Android_10, {}}),
              "Android OS 10");
    EXPECT_EQ(DeviceSettingsManager::GetAndroidOSName({AndroidOS::Any, {}}), "");
    // A value without a name, like Any or a number outside the table, gives an empty string and no
    // error.
    EXPECT_EQ(DeviceSettingsManager::GetAndroidOSName({static_cast<AndroidOS>(12), {}}), "");
    EXPECT_EQ(DeviceSettingsManager::GetIOSOSName({IOSOS::IOS_15, {}}), "iPhone OS 15");
    EXPECT_EQ(DeviceSettingsManager::GetIOSOSName({static_cast<IOSOS>(-1), {}}), "");
    EXPECT_EQ(MemberName(AndroidOS::Android_8_1), "Android_8_1");
    // AndroidOSNamed is the reverse of MemberName and wants the whole member name; a bare version
    // such as "11" finds nothing.
    EXPECT_EQ(AndroidOSNamed("Android_8_1"), AndroidOS::Android_8_1);
    EXPECT_FALSE(AndroidOSNamed("11"));
}

TEST_F(DeviceSettingsTest, SaveJsonAndGetJsonTextRoundTripWithoutCheckingTheDevice) {
    DeviceSettings s;
    s.platform = DeviceType::Ios;
    s.iosSettings.push_back({IOSOS::IOS_14, {}});
    // The value lives in the hardware record but is written as the entry's own threshold. If it
    // were saved only inside deviceHardware, reading it back would give the default 20 in place of
    // 33.
    s.iosSettings[0].deviceHardware.threshold_BatteryLevel = 33;
    s.iosSettings[0].deviceHardware.onLowBatterySettings = {true, true};
    s.androidSettings.push_back({AndroidOS::Android_7_1, {}});
    s.limitadsettings.appOpenAd = true;

    const std::string doc = manager->SaveJson(s);
    EXPECT_TRUE(
        Log::Contains("Json String: " + doc + "\n ============= Json Ends here =============="));
    const json parsed = json::parse(doc);
    EXPECT_EQ(parsed["platform"], "Ios");
    EXPECT_EQ(parsed["iosSettings"][0]["os"], "IOS_14");
    EXPECT_EQ(parsed["iosSettings"][0]["threshold_BatteryLevel"], 33);

    // Matches the saved iOS 14 entry and is low on every reading, so a check would have changed
    // the flags and set currentIosDevice.
    Device("iPhone OS 14", 1, 1, -1.0f);
    manager->GetJsonText(doc);
    EXPECT_EQ(manager->deviceSettings, s);
    EXPECT_TRUE(Log::Contains("Device settings are: Ios"));
    EXPECT_TRUE(AllFlagsOn()) << "no check runs";
    EXPECT_FALSE(manager->currentIosDevice);

    // Where GetJson throws, GetJsonText logs the error and returns, leaving the record as it was.
    manager->GetJsonText(R"({"platform": "Windows"})");
    EXPECT_TRUE(Log::Contains("no DeviceType member 'Windows'"));
    EXPECT_EQ(manager->deviceSettings, s);
}

TEST_F(DeviceSettingsTest, TheStoredResourceHoldsTheManager) {
    // Both registrations come before Instantiate, so that the platform's and the ads' component
    // types are known when the stored object is built.
    eng::RegisterPlatformTypes();
    RegisterAdsTypes();
    eng::GameObject* o = world.Instantiate(DeviceSettingsManager::kResourceName);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), "RemoteDeviceSettings");
    EXPECT_NE(o->GetComponent<DeviceSettingsManager>(), nullptr);
}
