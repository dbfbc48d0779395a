/*
 * Registers the script commands that steer the simulated world around a run and check how many ads
 * were requested and shown. The work sits in closures that run when the script calls them and look
 * up the outside world or the ad network at that moment. Small helpers convert the words and throw
 * CannotRun when one makes no sense, whereas an expectation that does not hold throws Failed.
 * Closures that need the run hold it by reference, so it must outlive the table.
 */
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
#include "app/session/ServiceKit.h"
#include "app/session/SimulatedOutside.h"
#include "platform/core/World.h"
#include "platform/services/adnetwork/AdFormat.h"
#include "platform/services/adnetwork/SimulatedAdNetwork.h"

namespace {

using Args = ScenarioCommandTable::Args;
using eng::adnet::AdFormat;

// One word may stand for several formats, so a single line can set them all. An unknown word
// throws instead of giving an empty list, which would let the line pass without effect.
std::vector<AdFormat> Formats(const std::string& word) {
    if (std::optional<std::vector<AdFormat>> formats = eng::adnet::ParseAdFormats(word))
        return *formats;
    throw ScenarioAbort::CannotRun(
        "FORMAT must be banner, adaptive, native, static, interstitial, rewarded, "
        "rewarded-interstitial, app-open or all, not " +
        ScenarioValues::Quote(word));
}

// Serves the expectations, which compare one counter with one number, so `all` is not offered
// here.
AdFormat OneFormat(const std::string& word) {
    if (std::optional<AdFormat> format = eng::adnet::ParseAdFormat(word))
        return *format;
    throw ScenarioAbort::CannotRun(
        "FORMAT must be banner, adaptive, native, static, interstitial, rewarded, "
        "rewarded-interstitial or app-open, not " +
        ScenarioValues::Quote(word));
}

// Zero is allowed, so a script can require that nothing was requested or shown.
int Count(const std::string& text) {
    const int n = ScenarioArgs::Int(text, "N");
    if (n < 0)
        throw ScenarioAbort::CannotRun("N must not be negative");
    return n;
}

// The message carries the count found, not the one wanted: 2 found with 3 wanted fails with "2
// load requests".
void ExpectCount(int found, int wanted, const char* what) {
    if (found != wanted)
        throw ScenarioAbort::Failed(std::to_string(found) + " " + what);
}

// Looked up on each use, so the commands can be registered for a run without an ad network; only a
// line that needs one throws.
eng::adnet::SimulatedAdNetwork& Network(ScenarioContext& run) {
    if (eng::adnet::SimulatedAdNetwork* network = run.Outside().adNetwork)
        return *network;
    throw ScenarioAbort::CannotRun("this run has no simulated ad network");
}

void SetInternet(SimulatedOutside& outside, const std::string& state) {
    using Behaviour = eng::HttpScript::Behaviour;
    eng::HttpScript& internet = outside.internet;
    // Emptied so that no entry for a single address survives the change of state.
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

void SetPaid(eng::adnet::SimulatedAdNetwork& network, const Args& a) {
    const double micros = ScenarioArgs::NonNegative(a[1], "MICROS");
    // The amount arrives as a double, so a fraction must be refused before the cast below would
    // cut it off: 2.5 has floor 2 and throws, 1500000 passes.
    if (micros != std::floor(micros))
        throw ScenarioAbort::CannotRun("MICROS must be a whole number");
    const std::optional<eng::adnet::PrecisionType> precision = eng::adnet::ParsePrecision(a[3]);
    if (!precision)
        throw ScenarioAbort::CannotRun(
            "PRECISION must be Unknown, Estimated, PublisherProvided or Precise, not " +
            ScenarioValues::Quote(a[3]));
    // Amount and precision are checked by now, and Formats runs before the first pass of the loop,
    // so a line with a bad word leaves every format as it was.
    const eng::adnet::AdValue value{static_cast<long long>(micros), a[2], *precision};
    for (AdFormat format : Formats(a[0]))
        network.SetPaid(format, value);
}

}  // namespace

void AdCommands::Add(ScenarioCommandTable& t, ScenarioContext& run) {
    // --- The world outside the game: holds from the line on, across relaunch ---------------
    // (network, device, low-memory, remote and remote-fetch are OutsideCommands')
    t.Add("internet", {"STATE"}, [&run](const Args& a) { SetInternet(run.Outside(), a[0]); });
    t.Add("focus", {"STATE"}, [&run](const Args& a) {
        run.world().SendApplicationFocus(ScenarioArgs::Choice(a[0], "regained", "lost"));
    });
    t.Add("set-field", {"TYPE", "FIELD", "VALUE"},
          [&run](const Args& a) { run.OverrideField(a[0], a[1], a[2]); });

    // --- The ad network ---------------------------------------------------------------------
    t.Add("ad-fill", {"FORMAT", "ANSWER"}, [&run](const Args& a) {
        const bool fills = ScenarioArgs::Choice(a[1], "yes", "no");
        for (AdFormat format : Formats(a[0]))
            Network(run).SetFill(format, fills);
    });
    t.Add("ad-latency", {"FORMAT", "SECONDS"}, [&run](const Args& a) {
        const double seconds = ScenarioArgs::NonNegative(a[1], "SECONDS");
        for (AdFormat format : Formats(a[0]))
            Network(run).SetLatency(format, seconds);
    });
    t.Add("ad-show-fails", {"FORMAT", "ANSWER"}, [&run](const Args& a) {
        const bool fails = ScenarioArgs::Choice(a[1], "yes", "no");
        for (AdFormat format : Formats(a[0]))
            Network(run).SetShowFails(format, fails);
    });
    t.Add("ad-paid", {"FORMAT", "MICROS", "CURRENCY", "PRECISION"},
          [&run](const Args& a) { SetPaid(Network(run), a); });
    t.Add("expect-ad-requests", {"FORMAT", "N"}, [&run](const Args& a) {
        const AdFormat format = OneFormat(a[0]);
        // Both words are converted before the network is looked up, so a mistyped line is reported
        // as such even in a run without one.
        const int wanted = Count(a[1]);
        ExpectCount(Network(run).RequestCount(format), wanted, "load requests");
    });
    t.Add("expect-ad-shows", {"FORMAT", "N"}, [&run](const Args& a) {
        const AdFormat format = OneFormat(a[0]);
        const int wanted = Count(a[1]);
        ExpectCount(Network(run).ShowCount(format), wanted, "shown");
    });
    t.Add("expect-flag", {"NAME", "VALUE"}, [](const Args& a) { AdFlags::Expect(a[0], a[1]); });
}
