/*
 * Checks the simulated device, network and remote config that a headless run gets, and the ways to
 * change them: scenario lines, option files and direct calls on the kit. The fixture keeps
 * references into a kit that it hands to its ScenarioRunner, so a test plays a script and then
 * inspects the very objects the run used. Other tests build a GameSession and step it by hand,
 * because a fetch needs frames to finish. The last one starts the real program to see its exit
 * status.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "DealerProcess.h"
#include "FreshDir.h"
#include "TestFrame.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "app/session/FrameworkOptions.h"
#include "app/session/GameSession.h"
#include "app/session/ServiceKits.h"
#include "app/session/SimulatedOutside.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/RemoteConfig.h"

namespace {

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = (FreshDir("framework-" + name) / name).string();
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the path goes to a reader, which may be another process.
    std::ofstream(path) << text;
    return path;
}

// Fetches, lets the fetch end, activates and lets the activation end.
void FetchAndActivate(GameSession& session) {
    eng::RemoteConfig& config = *session.world().services().remoteConfig;
    std::optional<eng::FetchTask> task;
    // Activation is started from inside the callback, so it is already under way when the loop
    // below sees `task` set and stops.
    config.FetchAsync(0.0, [&](const eng::FetchTask& t) {
        task = t;
        config.ActivateAsync();
    });
    // At least 120 frames; a file is read on a thread of its own, so until it has answered.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The loop gives up only when both limits are passed. A fast machine that steps 120 frames in
    // a few milliseconds goes on until the 30 seconds are over, and a slow one still gets its 120
    // frames.
    for (int i = 0; !task && (i < 120 || std::chrono::steady_clock::now() < deadline); ++i) {
        session.Step(kFrame);
        std::this_thread::yield();
    }
    // A failed ASSERT leaves only this helper, and the calling test goes on to its own checks.
    ASSERT_TRUE(task.has_value());
    ASSERT_TRUE(task->IsCompleted()) << task->error;
    // One more frame lets the activation begun in the callback end before the caller reads values.
    session.Step(kFrame);
}

class HeadlessServicesTest : public ::testing::Test {
protected:
    // The echo setting is global to the process, so TearDown turns it back on for the tests that
    // follow.
    void SetUp() override { eng::Log::SetEcho(false); }
    void TearDown() override { eng::Log::SetEcho(true); }

    // Plays the script; the kit stays reachable through `outside`.
    int Play(const std::string& text) {
        // Calls on the same runner carry on with the same world: a script can boot the game and a
        // later one act on that run. The result is 0 for a script that ran and 2 for one with a
        // bad line.
        return runner.Run(ScenarioScript::FromText(text), "t.scn", false);
    }

    // The order of these members matters, as they are initialised from top to bottom. `outside`
    // and `services` are taken from `ownKit` before `runner` moves it away; afterwards `ownKit` is
    // null, but the kit itself lives on, so the reference stays valid.
    eng::MemoryPreferenceStore store;
    std::unique_ptr<ServiceKit> ownKit = ServiceKits::Headless();
    SimulatedOutside& outside = *ownKit->outside();
    eng::Services services = ownKit->services();
    std::ostringstream out, err;
    ScenarioRunner runner{store, out, err, std::move(ownKit)};
};

}  // namespace

TEST_F(HeadlessServicesTest, EveryFrameworkSlotIsFilledWithTheSimulatedWorld) {
    ASSERT_NE(services.http, nullptr);
    EXPECT_EQ(services.reachability, &outside.network);
    EXPECT_TRUE(services.reachability->IsReachable());
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_EQ(services.device, outside.device);
    EXPECT_EQ(services.device->values(), eng::DeviceInfo::HeadlessDefaults());
    ASSERT_NE(services.remoteConfig, nullptr);
    EXPECT_EQ(outside.remote.latencySeconds, 0.5);
    EXPECT_TRUE(outside.remote.entries.empty());
}

TEST_F(HeadlessServicesTest, ScenarioLinesSetTheWorldOutside) {
    ASSERT_EQ(Play("network offline\n"
                   "device os \"Android OS 7.0\"\n"
                   "device memory 1024\n"
                   "device graphics 256\n"
                   "device battery 12\n"
                   "remote New_Banner_Ad_Active true\n"
                   "remote-fetch throttled\n"),
              0)
        << err.str();
    EXPECT_FALSE(outside.network.IsReachable());
    const eng::DeviceValues& d = outside.device->values();
    EXPECT_EQ(d.operatingSystem, "Android OS 7.0");
    EXPECT_EQ(d.systemMemoryMB, 1024);
    EXPECT_EQ(d.graphicsMemoryMB, 256);
    // The script gives the battery in percent and the device reports a fraction: 12 becomes 0.12.
    EXPECT_FLOAT_EQ(d.batteryLevel, 0.12f);
    const eng::RemoteDocument::Entries expected = {{"New_Banner_Ad_Active", "true"}};
    EXPECT_EQ(outside.remote.entries, expected);
    EXPECT_EQ(outside.remote.outcome, eng::RemoteServerScript::Outcome::Throttled);

    // `none` is reported as a level of -1. The last line has no newline and still counts.
    ASSERT_EQ(Play("network online\ndevice battery none\nremote-fetch pending"), 0) << err.str();
    EXPECT_TRUE(outside.network.IsReachable());
    EXPECT_FLOAT_EQ(outside.device->batteryLevel(), -1.0f);
    EXPECT_EQ(outside.remote.outcome, eng::RemoteServerScript::Outcome::Pending);
}

// Each line is wrong in its own way: an unknown word, an unknown device key, a negative or
// non-numeric size, a battery outside 0 to 100, or a key without a value. A negative battery is
// refused even though the device itself uses -1 for no battery.
TEST_F(HeadlessServicesTest, BadValuesCannotRun) {
    for (const char* line :
         {"network maybe", "device ram 512", "device memory -1", "device memory lots",
          "device battery 120", "device battery -5", "remote-fetch later", "remote OnlyKey"}) {
        // `err` is shared by all the lines, so it is emptied first; otherwise the message for an
        // earlier line would satisfy the check for this one.
        err.str("");
        EXPECT_EQ(Play(line), 2) << line;
        EXPECT_FALSE(err.str().empty()) << line;
    }
}

TEST_F(HeadlessServicesTest, TheLowMemoryLineWarnsTheRunsSubscribers) {
    ASSERT_EQ(Play("boot"), 0) << err.str();
    int warnings = 0;
    // Added after the boot, so the handler belongs to the run that the next script continues.
    outside.device->AddLowMemoryHandler([&warnings] { ++warnings; });
    ASSERT_EQ(Play("low-memory\nlow-memory"), 0) << err.str();
    EXPECT_EQ(warnings, 2);
    // The relaunch ends the run the handler was added in, so the third warning must leave the
    // count at 2.
    ASSERT_EQ(Play("relaunch\nlow-memory"), 0) << err.str();
    EXPECT_EQ(warnings, 2) << "a handler of the ended run was called";
}

TEST(FrameworkServices, ActivatedRemoteValuesStartTheNextRun) {
    eng::Log::SetEcho(false);
    eng::MemoryPreferenceStore store;
    const std::unique_ptr<ServiceKit> kit = ServiceKits::Headless();
    kit->outside()->remote.Set("New_ShowRateUSButton", "true");
    GameSession session(store, *kit);
    FetchAndActivate(session);
    EXPECT_TRUE(
        session.world().services().remoteConfig->GetValue("New_ShowRateUSButton").BooleanValue());
    // The server now disagrees with what was activated. If the relaunched run took its value from
    // the server instead of the stored activation, the check below would see false.
    kit->outside()->remote.Set("New_ShowRateUSButton", "false");  // the next fetch's news
    session.Relaunch();
    eng::RemoteConfig& config = *session.world().services().remoteConfig;
    EXPECT_TRUE(config.GetValue("New_ShowRateUSButton").BooleanValue());
    EXPECT_EQ(config.Info().lastFetchFailureReason, eng::FetchFailureReason::Invalid);
    eng::Log::SetEcho(true);
}

TEST(FrameworkServices, ARemoteConfigFileReplacesTheScriptedServer) {
    eng::Log::SetEcho(false);
    FrameworkOptions options;
    // The scripted server is given no such key, so a true value can only have come from the file.
    options.remoteConfig = WriteFile("remote.json", R"({"New_CarSoldAD_Active": true})");
    eng::MemoryPreferenceStore store;
    const std::unique_ptr<ServiceKit> kit = ServiceKits::Headless(options);
    GameSession session(store, *kit);
    FetchAndActivate(session);
    EXPECT_TRUE(
        session.world().services().remoteConfig->GetValue("New_CarSoldAD_Active").BooleanValue());
    eng::Log::SetEcho(true);
}

TEST(FrameworkServices, ADeviceFileOverridesTheHeadlessDevice) {
    FrameworkOptions options;
    // Three cases in one file: a given key replaces the default, a null battery means none and
    // reads as -1, and the absent system name keeps its default.
    options.deviceFile = WriteFile("weak.json", R"({"memory": 1024, "battery": null})");
    const std::unique_ptr<ServiceKit> kit = ServiceKits::Headless(options);
    const eng::DeviceInfo& device = *kit->services().device;
    EXPECT_EQ(device.systemMemoryMB(), 1024);
    EXPECT_FLOAT_EQ(device.batteryLevel(), -1.0f);
    EXPECT_EQ(device.operatingSystem(), "Android OS 12");
}

TEST(FrameworkServices, OptionsAreCheckedBeforeARunStarts) {
    FrameworkOptions ok;
    ok.deviceFile = WriteFile("ok.json", R"({"graphics": 256})");
    ok.remoteConfig = "https://config.example/remote.json";
    EXPECT_EQ(ok.Check(), "");
    FrameworkOptions file;
    file.remoteConfig = "some/remote.json";  // read (or failing) at each fetch
    EXPECT_EQ(file.Check(), "");

    FrameworkOptions badDevice;
    badDevice.deviceFile = WriteFile("bad.json", "{\"memory\": }");
    // The parser stops at the closing brace, where a value should be. In `{\"memory\": }` the key
    // takes columns 2 to 9, the colon 10 and the space 11, which puts the brace at column 12.
    EXPECT_NE(badDevice.Check().find(badDevice.deviceFile + ": line 1, column 12"),
              std::string::npos)
        << badDevice.Check();
    FrameworkOptions badAddress;
    // An https address and a plain path both pass above; another scheme is refused, and the
    // message names the option to correct.
    badAddress.remoteConfig = "ftp://config.example/remote.json";
    EXPECT_NE(badAddress.Check().find("--remote-config"), std::string::npos);
}

TEST(FrameworkServices, AMalformedDeviceFileEndsTheProgramWithStatus2) {
    // This is well-formed JSON with a value of the wrong type, so the message names the key
    // instead of a line and column.
    const std::string bad = WriteFile("broken.json", "{\n  \"os\": 7\n}");
    const DealerOutcome run = RunDealer("--headless --frames 1 --device '" + bad + "'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(bad + ": key \"os\""), std::string::npos) << run.output;
    // An empty object overrides nothing and is valid, which shows that the failure above came from
    // the content and not from the option.
    const DealerOutcome good =
        RunDealer("--headless --frames 1 --device '" + WriteFile("fine.json", "{}") + "'");
    EXPECT_EQ(good.status, 0) << good.output;
}
