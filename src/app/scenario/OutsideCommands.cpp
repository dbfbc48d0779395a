/*
 * Lets a script change the simulated surroundings of the game: network, device values, low-memory
 * warning and remote configuration. Each handler writes straight into the objects reached through
 * run.Outside(), which it fetches when the command runs, not when it is registered. Arguments are
 * checked here first, so a bad value throws before the simulated state changes.
 */
#include "app/scenario/OutsideCommands.h"

#include <string>

#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioArgs.h"
#include "app/scenario/ScenarioCommandTable.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioValues.h"
#include "app/session/SimulatedOutside.h"

namespace {

using Args = ScenarioCommandTable::Args;
using Outcome = eng::RemoteServerScript::Outcome;

// The device is optional in a run, so both commands that need one go through here and share the
// same failure.
eng::DeviceInfo& Device(ScenarioContext& run) {
    if (eng::DeviceInfo* device = run.Outside().device)
        return *device;
    throw ScenarioAbort::CannotRun("this run has no simulated device");
}

// Zero is accepted. The label in what begins the message for text that is not a whole number as
// well as for a negative one.
int Megabytes(const std::string& text, const char* what) {
    const int mb = ScenarioArgs::Int(text, what);
    if (mb < 0)
        throw ScenarioAbort::CannotRun(std::string(what) + " must not be negative");
    return mb;
}

void SetDevice(ScenarioContext& run, const Args& a) {
    // Fetched before KEY is looked at, so a run without a device reports that first, whatever the
    // key.
    eng::DeviceInfo& device = Device(run);
    const std::string& key = a[0];
    const std::string& value = a[1];
    if (key == "os") {
        device.SetOperatingSystem(value);
    } else if (key == "memory") {
        device.SetSystemMemoryMB(Megabytes(value, "the memory (MB)"));
    } else if (key == "graphics") {
        device.SetGraphicsMemoryMB(Megabytes(value, "the graphics memory (MB)"));
    } else if (key == "battery") {
        if (value == "none") {
            // A negative level stands for no battery reading, which keeps it apart from 0, an
            // empty battery.
            device.SetBatteryLevel(-1.0f);
            return;
        }
        // Scripts give a percent while the device holds a fraction: 25 is stored as 0.25. Both 0
        // and 100 are accepted.
        const double percent = ScenarioArgs::NonNegative(value, "the battery (percent)");
        if (percent > 100.0)
            throw ScenarioAbort::CannotRun("the battery is a percent from 0 to 100, or none");
        device.SetBatteryLevel(static_cast<float>(percent / 100.0));
    } else {
        throw ScenarioAbort::CannotRun("KEY must be os, memory, graphics or battery, not " +
                                       ScenarioValues::Quote(key));
    }
}

// The match is exact and case-sensitive; an unknown word throws instead of falling back to some
// default outcome.
Outcome FetchOutcome(const std::string& text) {
    if (text == "success")
        return Outcome::Success;
    if (text == "error")
        return Outcome::Error;
    if (text == "throttled")
        return Outcome::Throttled;
    if (text == "pending")
        return Outcome::Pending;
    throw ScenarioAbort::CannotRun("OUTCOME must be success, error, throttled or pending, not " +
                                   ScenarioValues::Quote(text));
}

}  // namespace

void OutsideCommands::Add(ScenarioCommandTable& t, ScenarioContext& run) {
    t.Add("network", {"online|offline"}, [&run](const Args& a) {
        run.Outside().network.SetOnline(ScenarioArgs::Choice(a[0], "online", "offline"));
    });
    t.Add("device", {"KEY", "VALUE"}, [&run](const Args& a) { SetDevice(run, a); });
    t.Add("low-memory", {}, [&run](const Args&) { Device(run).RaiseLowMemory(); });
    t.Add("remote", {"KEY", "VALUE"},
          [&run](const Args& a) { run.Outside().remote.Set(a[0], a[1]); });
    // Only stores the outcome; this command starts no fetch itself.
    t.Add("remote-fetch", {"OUTCOME"},
          [&run](const Args& a) { run.Outside().remote.outcome = FetchOutcome(a[0]); });
}
