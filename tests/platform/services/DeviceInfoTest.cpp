/*
 * Tests the device values a game sees and the sources they come from: built-in defaults, setters,
 * probing of Linux system files, and a JSON file that overrides single values. Probe tests write
 * small imitations of the system folders into a scratch folder, while file tests lay a text over
 * the headless defaults and check either the merged values or the place named in the error. Low
 * memory handlers and network reachability are covered as well.
 */
#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/DocumentError.h"
#include "platform/scene/JsonLimits.h"
#include "platform/services/DeviceFile.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/DeviceProbe.h"
#include "platform/services/NetworkReachability.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A scratch folder removed with the test.
class Scratch {
public:
    // Seed and test name make up the folder's name, and leftovers are deleted first, so a probe
    // finds just the files its own test wrote.
    Scratch() {
        dir_ =
            fs::temp_directory_path() /
            ("dealer-device-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Scratch() { fs::remove_all(dir_); }
    // Creates the folders in between, so writing "AC/type" also makes "AC". Returns the full path
    // for calls that need a file name.
    std::string Write(const std::string& relative, const std::string& text) const {
        const fs::path p = dir_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    std::string path() const { return dir_.string(); }

private:
    fs::path dir_;
};

// Lays the text over the headless defaults and returns the error's message, or an empty string
// when the text is accepted.
std::string ErrorOf(const std::string& text) {
    try {
        DeviceFile::ApplyText(text, "weak.json", DeviceInfo::HeadlessDefaults());
    } catch (const DocumentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(DeviceInfo, HeadlessDefaultsDescribeAnOrdinaryPhone) {
    const DeviceInfo device;
    EXPECT_EQ(device.operatingSystem(), "Android OS 12");
    EXPECT_EQ(device.systemMemoryMB(), 4096);
    EXPECT_EQ(device.graphicsMemoryMB(), 1024);
    EXPECT_FLOAT_EQ(device.batteryLevel(), 0.8f);
    // Without insets the safe area is the whole screen.
    EXPECT_EQ(device.SafeArea({1280, 720}), (ScreenRect{0, 0, 1280, 720}));
}

TEST(DeviceInfo, SettersOverrideEachValue) {
    DeviceInfo device;
    device.SetOperatingSystem("Android OS 7.0");
    device.SetSystemMemoryMB(1024);
    device.SetGraphicsMemoryMB(256);
    device.SetBatteryLevel(0.12f);
    device.SetSafeArea({10, 40, 20, 30});
    EXPECT_EQ(device.operatingSystem(), "Android OS 7.0");
    EXPECT_EQ(device.systemMemoryMB(), 1024);
    EXPECT_EQ(device.graphicsMemoryMB(), 256);
    EXPECT_FLOAT_EQ(device.batteryLevel(), 0.12f);
    // The insets are left, top, right and bottom. The area starts at (10, 40) and measures 1280 -
    // 10 - 20 = 1250 by 720 - 40 - 30 = 650.
    EXPECT_EQ(device.SafeArea({1280, 720}), (ScreenRect{10, 40, 1250, 650}));
    // A negative level is stored as -1 whatever its size, the same value a device file gives for
    // "battery": null. Levels above 1 are cut to 1.
    device.SetBatteryLevel(-0.5f);
    EXPECT_FLOAT_EQ(device.batteryLevel(), -1.0f);
    device.SetBatteryLevel(3.0f);
    EXPECT_FLOAT_EQ(device.batteryLevel(), 1.0f);
}

TEST(DeviceInfo, SafeAreaNeverTurnsNegative) {
    DeviceInfo device;
    // The insets overlap: 1280 - 900 - 900 would be -520 and 720 - 500 - 500 would be -280. Both
    // must come out as 0.
    device.SetSafeArea({900, 500, 900, 500});
    const ScreenRect r = device.SafeArea({1280, 720});
    EXPECT_EQ(r.width, 0.0f);
    EXPECT_EQ(r.height, 0.0f);
}

TEST(DeviceInfo, LowMemoryWarningRunsEachHandlerOnce) {
    DeviceInfo device;
    std::vector<std::string> calls;
    int self = 0;
    int second = 0;
    // The id is known only after the call returns, so the handler captures the variable by
    // reference and reads it when it runs.
    self = device.AddLowMemoryHandler([&] {
        calls.push_back("self");
        device.RemoveLowMemoryHandler(self);  // one warning per subscription
    });
    // Changes the list while it is being run: "second" is removed before its turn and must be
    // skipped, and "late" is added but must wait for the next warning.
    device.AddLowMemoryHandler([&] {
        calls.push_back("first");
        device.RemoveLowMemoryHandler(second);
        device.AddLowMemoryHandler([&] { calls.push_back("late"); });
    });
    second = device.AddLowMemoryHandler([&] { calls.push_back("second"); });
    device.RaiseLowMemory();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "first"}));
    calls.clear();
    device.RaiseLowMemory();
    // "self" and "second" are gone by now. "first" adds another "late" during this warning, and
    // that one waits again, so "late" appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

// The value is turned from kB into whole MB: 16318432 / 1024 is 15935.97, cut to 15935. A missing
// line or a value that is not a number gives 0.
TEST(DeviceProbe, ReadsMemoryFromMeminfo) {
    EXPECT_EQ(DeviceProbe::MemoryFromMeminfo("MemFree: 10 kB\nMemTotal:       16318432 kB\n"),
              15935);
    EXPECT_EQ(DeviceProbe::MemoryFromMeminfo("MemFree: 10 kB\n"), 0);
    EXPECT_EQ(DeviceProbe::MemoryFromMeminfo("MemTotal: lots\n"), 0);
}

// The mains entry is passed over for its type although it has a capacity, and BAT0 because it says
// it is not present. BAT1 has no "present" file and still counts, so its 42 percent becomes 0.42.
TEST(DeviceProbe, ReadsTheFirstPresentBattery) {
    Scratch s;
    s.Write("AC/type", "Mains\n");
    s.Write("AC/capacity", "100\n");
    s.Write("BAT0/type", "Battery\n");
    s.Write("BAT0/present", "0\n");
    s.Write("BAT0/capacity", "5\n");
    s.Write("BAT1/type", "Battery\n");
    s.Write("BAT1/capacity", "42\n");
    EXPECT_FLOAT_EQ(DeviceProbe::BatteryFromPowerSupply(s.path()), 0.42f);
}

TEST(DeviceProbe, AMachineWithoutABatteryRunsOnMainsAndReadsFull) {
    Scratch s;
    s.Write("AC/type", "Mains\n");
    s.Write("BAT0/type", "Battery\n");
    s.Write("BAT0/present", "0\n");
    EXPECT_FLOAT_EQ(DeviceProbe::BatteryFromPowerSupply(s.path()), 1.0f);
    // A folder that does not exist gives the same answer as one without a usable battery.
    EXPECT_FLOAT_EQ(DeviceProbe::BatteryFromPowerSupply(s.path() + "/absent"), 1.0f);
}

// The first file sits under a connector's name, card0-HDMI-A-1, and must be ignored despite its
// large number. The result is in MB: 8589934592 / 1024 / 1024 = 8192. 0 means that no card gave a
// figure.
TEST(DeviceProbe, GraphicsMemoryFromDedicatedVideoMemoryOnly) {
    Scratch s;
    s.Write("card0-HDMI-A-1/device/mem_info_vram_total", "999999999999\n");
    s.Write("card0/device/vendor", "0x8086\n");  // integrated: says nothing
    EXPECT_EQ(DeviceProbe::GraphicsMemoryFromDrm(s.path()), 0);
    s.Write("card1/device/mem_info_vram_total", "8589934592\n");
    EXPECT_EQ(DeviceProbe::GraphicsMemoryFromDrm(s.path()), 8192);
}

// Runs on whatever machine executes the tests, so it can check ranges only. The single probes may
// answer 0 for memory, but the combined values must not.
TEST(DeviceProbe, ThisMachineNeverLooksWeakForWantOfAnswers) {
    const DeviceValues v = DeviceProbe::ThisMachine();
    EXPECT_FALSE(v.operatingSystem.empty());
    EXPECT_GT(v.systemMemoryMB, 0);
    EXPECT_GT(v.graphicsMemoryMB, 0);
    EXPECT_GE(v.batteryLevel, 0.0f);
    EXPECT_LE(v.batteryLevel, 1.0f);
}

TEST(DeviceFile, OverridesOnlyTheKeysItHolds) {
    // The file gives the battery in percent, so 12 becomes 0.12, and insets it leaves out are 0.
    // There is no "graphics" key, so that value comes from the defaults.
    const DeviceValues v = DeviceFile::ApplyText(
        R"({"os": "Android OS 7.0", "memory": 1024, "battery": 12,
            "safeArea": {"top": 40}})",
        "weak.json", DeviceInfo::HeadlessDefaults());
    EXPECT_EQ(v.operatingSystem, "Android OS 7.0");
    EXPECT_EQ(v.systemMemoryMB, 1024);
    EXPECT_EQ(v.graphicsMemoryMB, 1024);  // kept
    EXPECT_FLOAT_EQ(v.batteryLevel, 0.12f);
    EXPECT_EQ(v.safeArea, (SafeAreaInsets{0, 40, 0, 0}));
    // Both null and "none" are accepted as having no battery level and give -1, unlike a number
    // out of range, which is an error.
    for (const char* none : {R"({"battery": null})", R"({"battery": "none"})"})
        EXPECT_FLOAT_EQ(
            DeviceFile::ApplyText(none, "f", DeviceInfo::HeadlessDefaults()).batteryLevel, -1.0f);
}

TEST(DeviceFile, ReadsAFile) {
    Scratch s;
    const std::string path = s.Write("weak.json", R"({"graphics": 256})");
    EXPECT_EQ(DeviceFile::Apply(path, DeviceInfo::HeadlessDefaults()).graphicsMemoryMB, 256);
}

TEST(DeviceFile, BadFilesNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* place;
    };
    const Case cases[] = {
        {"{\"os\": \"x\",\n \"memory\": }", "weak.json: line 2, column 12"},
        {"[1, 2]", "weak.json: top level"},
        {R"({"ram": 3})", "weak.json: key \"ram\": unknown key"},
        {R"({"memory": -5})", "weak.json: key \"memory\""},
        {R"({"memory": 1.5})", "weak.json: key \"memory\""},
        {R"({"graphics": "lots"})", "weak.json: key \"graphics\""},
        {R"({"battery": 120})", "weak.json: key \"battery\""},
        {R"({"os": 7})", "weak.json: key \"os\""},
        {R"({"safeArea": {"middle": 1}})", "weak.json: key \"safeArea.middle\""},
        {R"({"safeArea": {"top": -1}})", "weak.json: key \"safeArea.top\""},
        {"", "weak.json: line 1, column 1"},
    };
    for (const Case& c : cases)
        EXPECT_NE(ErrorOf(c.text).find(c.place), std::string::npos)
            << c.text << " gave: " << ErrorOf(c.text);
}

TEST(DeviceFile, MissingFileIsAClearError) {
    try {
        DeviceFile::Apply("/nonexistent/weak.json", DeviceInfo::HeadlessDefaults());
        FAIL() << "no error";
    } catch (const DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/weak.json"), std::string::npos);
    }
}

TEST(DeviceFileLimits, TextsFromOutsideAreReadWithinTheSharedLimits) {
    const DeviceValues defaults = DeviceInfo::HeadlessDefaults();
    // A number too large for a double once escaped the JSON reader as its own exception.
    for (const std::string& bad : {std::string("{\"memory\": 1e999}"),
                                   "{\"os\":" + std::string(100, '[') + std::string(100, ']') + "}",
                                   std::string(DeviceFile::kMaxFileBytes + 1, ' ')}) {
        try {
            // The three texts break different limits: a number that overflows, 100 nested arrays,
            // and one byte more than the size limit. Each must surface as DocumentError; another
            // exception type would pass the handler below and fail the test.
            DeviceFile::ApplyText(bad, "weak.json", defaults);
            FAIL() << "no error for " << bad.substr(0, 40);
        } catch (const DocumentError& e) {
            EXPECT_NE(std::string(e.what()).find("weak.json"), std::string::npos) << e.what();
        }
    }
}

// The keys are deliberately out of alphabetical order: an object that sorts its keys would give
// "abc".
TEST(JsonLimitsOrdered, KeepsTheOrderOfKeys) {
    const auto doc = JsonLimits{}.ParseOrdered(R"({"b": 1, "a": 2, "c": 3})", "t");
    std::string order;
    for (const auto& [key, value] : doc.items())
        order += key;
    EXPECT_EQ(order, "bac");
}

TEST(Reachability, SimulatedIsOnlineByDefaultAndSettable) {
    SimulatedReachability net;
    EXPECT_TRUE(net.IsReachable());
    net.SetOnline(false);
    EXPECT_EQ(net.Current(), Reachability::NotReachable);
    EXPECT_FALSE(net.IsReachable());
}

// Flags and address family must both fit. AF_PACKET is a link-layer address, which an interface
// can have without any IP address, so it does not count.
TEST(Reachability, OnlyARunningNonLoopbackInterfaceWithAnAddressCounts) {
    const unsigned up = IFF_UP | IFF_RUNNING;
    EXPECT_TRUE(InterfaceReachability::CountsAsUp(up, AF_INET));
    EXPECT_TRUE(InterfaceReachability::CountsAsUp(up, AF_INET6));
    EXPECT_FALSE(InterfaceReachability::CountsAsUp(up | IFF_LOOPBACK, AF_INET));
    EXPECT_FALSE(InterfaceReachability::CountsAsUp(IFF_UP, AF_INET));  // no carrier
    EXPECT_FALSE(InterfaceReachability::CountsAsUp(up, AF_PACKET));
}

TEST(DeviceInfo, TheEndOfARunTakesItsLowMemoryHandlersAlong) {
    DeviceInfo device;
    device.SetSystemMemoryMB(512);
    int warnings = 0;
    device.AddLowMemoryHandler([&warnings] { ++warnings; });
    // Handlers may refer to objects of the run that has ended, so they are dropped here, while the
    // values that were set remain.
    device.Detach();  // the run's objects are gone
    EXPECT_EQ(device.lowMemoryHandlerCount(), 0u);
    device.RaiseLowMemory();
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(device.systemMemoryMB(), 512);  // the values stay
}
