#include "app/scenario/AdCommands.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/AdFlags.h"
#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioArgs.h"
#include "app/scenario/ScenarioCommandTable.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioValues.h"
#include "app/session/FrameworkServices.h"
#include "platform/core/World.h"
#include "platform/services/adnetwork/AdFormat.h"

namespace {

using Args = ScenarioCommandTable::Args;
using eng::adnet::AdFormat;

std::vector<AdFormat> Formats(const std::string& word) {
    if (std::optional<std::vector<AdFormat>> formats = eng::adnet::ParseAdFormats(word))
        return *formats;
    throw ScenarioAbort::CannotRun(
        "FORMAT must be banner, adaptive, native, static, interstitial, rewarded, "
        "rewarded-interstitial, app-open or all, not " +
        ScenarioValues::Quote(word));
}

AdFormat OneFormat(const std::string& word) {
    if (std::optional<AdFormat> format = eng::adnet::ParseAdFormat(word))
        return *format;
    throw ScenarioAbort::CannotRun(
        "FORMAT must be banner, adaptive, native, static, interstitial, rewarded, "
        "rewarded-interstitial or app-open, not " +
        ScenarioValues::Quote(word));
}

int Count(const std::string& text) {
    const int n = ScenarioArgs::Int(text, "N");
    if (n < 0)
        throw ScenarioAbort::CannotRun("N must not be negative");
    return n;
}

void ExpectCount(int found, int wanted, const char* what) {
    if (found != wanted)
        throw ScenarioAbort::Failed(std::to_string(found) + " " + what);
}

void SetInternet(FrameworkServices& outside, const std::string& state) {
    using Behaviour = eng::HttpScript::Behaviour;
    eng::HttpScript& internet = outside.internet();
    internet.byUrl.clear();
    if (state == "working")
        internet.fallback = {Behaviour::Answer, 200, "ok"};
    else if (state == "down")
        internet.fallback = {Behaviour::Fail, 0, ""};
    else if (state == "timeout")
        internet.fallback = {Behaviour::NeverAnswer, 0, ""};
    else
        throw ScenarioAbort::CannotRun("expected working, down or timeout, not " +
                                       ScenarioValues::Quote(state));
}

void SetDevice(FrameworkServices& outside, const std::string& key, const std::string& value) {
    eng::DeviceInfo& device = outside.device();
    if (key == "os") {
        device.SetOperatingSystem(value);
    } else if (key == "memory" || key == "graphics") {
        const int mb = ScenarioArgs::Int(value, "VALUE");
        if (mb < 0)
            throw ScenarioAbort::CannotRun("VALUE must not be negative");
        key == "memory" ? device.SetSystemMemoryMB(mb) : device.SetGraphicsMemoryMB(mb);
    } else if (key == "battery") {
        if (value == "none") {
            device.SetBatteryLevel(-1.0f);
            return;
        }
        const double percent = ScenarioArgs::NonNegative(value, "VALUE");
        if (percent > 100)
            throw ScenarioAbort::CannotRun("the battery is a percent from 0 to 100, or none");
        device.SetBatteryLevel(static_cast<float>(percent / 100.0));
    } else {
        throw ScenarioAbort::CannotRun("KEY must be os, memory, graphics or battery, not " +
                                       ScenarioValues::Quote(key));
    }
}

void SetRemoteFetch(FrameworkServices& outside, const std::string& outcome) {
    using Outcome = eng::RemoteServerScript::Outcome;
    Outcome& o = outside.remoteServer().outcome;
    if (outcome == "success")
        o = Outcome::Success;
    else if (outcome == "error")
        o = Outcome::Error;
    else if (outcome == "throttled")
        o = Outcome::Throttled;
    else if (outcome == "pending")
        o = Outcome::Pending;
    else
        throw ScenarioAbort::CannotRun(
            "OUTCOME must be success, error, throttled or pending, not " +
            ScenarioValues::Quote(outcome));
}

void SetPaid(FrameworkServices& outside, const Args& a) {
    const double micros = ScenarioArgs::NonNegative(a[1], "MICROS");
    if (micros != std::floor(micros))
        throw ScenarioAbort::CannotRun("MICROS must be a whole number");
    const std::optional<eng::adnet::PrecisionType> precision = eng::adnet::ParsePrecision(a[3]);
    if (!precision)
        throw ScenarioAbort::CannotRun(
            "PRECISION must be Unknown, Estimated, PublisherProvided or Precise, not " +
            ScenarioValues::Quote(a[3]));
    const eng::adnet::AdValue value{static_cast<long long>(micros), a[2], *precision};
    for (AdFormat format : Formats(a[0]))
        outside.adNetwork().SetPaid(format, value);
}

}  // namespace

void AdCommands::Add(ScenarioCommandTable& t, ScenarioContext& run) {
    // --- The world outside the game: holds from the line on, across relaunch ----------------
    t.Add("network", {"STATE"}, [&run](const Args& a) {
        const bool online = ScenarioArgs::Choice(a[0], "online", "offline");
        eng::SimulatedReachability* reachability = run.Outside().simulatedReachability();
        if (!reachability)
            throw ScenarioAbort::CannotRun("the reachability of this run is the machine's own");
        reachability->SetOnline(online);
    });
    t.Add("internet", {"STATE"}, [&run](const Args& a) { SetInternet(run.Outside(), a[0]); });
    t.Add("device", {"KEY", "VALUE"},
          [&run](const Args& a) { SetDevice(run.Outside(), a[0], a[1]); });
    t.Add("low-memory", {}, [&run](const Args&) { run.Outside().device().RaiseLowMemory(); });
    t.Add("focus", {"STATE"}, [&run](const Args& a) {
        run.world().SendApplicationFocus(ScenarioArgs::Choice(a[0], "regained", "lost"));
    });
    t.Add("remote", {"KEY", "VALUE"},
          [&run](const Args& a) { run.Outside().remoteServer().Set(a[0], a[1]); });
    t.Add("remote-fetch", {"OUTCOME"},
          [&run](const Args& a) { SetRemoteFetch(run.Outside(), a[0]); });
    t.Add("set-field", {"TYPE", "FIELD", "VALUE"},
          [&run](const Args& a) { run.OverrideField(a[0], a[1], a[2]); });

    // --- The ad network ---------------------------------------------------------------------
    t.Add("ad-fill", {"FORMAT", "ANSWER"}, [&run](const Args& a) {
        const bool fills = ScenarioArgs::Choice(a[1], "yes", "no");
        for (AdFormat format : Formats(a[0]))
            run.Outside().adNetwork().SetFill(format, fills);
    });
    t.Add("ad-latency", {"FORMAT", "SECONDS"}, [&run](const Args& a) {
        const double seconds = ScenarioArgs::NonNegative(a[1], "SECONDS");
        for (AdFormat format : Formats(a[0]))
            run.Outside().adNetwork().SetLatency(format, seconds);
    });
    t.Add("ad-show-fails", {"FORMAT", "ANSWER"}, [&run](const Args& a) {
        const bool fails = ScenarioArgs::Choice(a[1], "yes", "no");
        for (AdFormat format : Formats(a[0]))
            run.Outside().adNetwork().SetShowFails(format, fails);
    });
    t.Add("ad-paid", {"FORMAT", "MICROS", "CURRENCY", "PRECISION"},
          [&run](const Args& a) { SetPaid(run.Outside(), a); });
    t.Add("expect-ad-requests", {"FORMAT", "N"}, [&run](const Args& a) {
        const AdFormat format = OneFormat(a[0]);
        const int wanted = Count(a[1]);
        ExpectCount(run.Outside().adNetwork().RequestCount(format), wanted, "load requests");
    });
    t.Add("expect-ad-shows", {"FORMAT", "N"}, [&run](const Args& a) {
        const AdFormat format = OneFormat(a[0]);
        const int wanted = Count(a[1]);
        ExpectCount(run.Outside().adNetwork().ShowCount(format), wanted, "shown");
    });
    t.Add("expect-flag", {"NAME", "VALUE"}, [](const Args& a) { AdFlags::Expect(a[0], a[1]); });
}
