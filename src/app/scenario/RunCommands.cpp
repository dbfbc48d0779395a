/*
 * Starts and restarts the game, advances its time and checks the run as a whole. The time commands
 * both end in RunFrames with the same fixed step, so a script's timing depends on frame counts and
 * not on the real clock. The checks read the active scene, the time scale and the log, and throw
 * Failed with the actual value when it differs.
 */
#include "app/scenario/RunCommands.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioArgs.h"
#include "app/scenario/ScenarioCommandTable.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioValues.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

using Args = ScenarioCommandTable::Args;

// The scale is a float and the script's number a double, so a value such as 0.1 is not exactly
// equal in both; the small margin absorbs that.
constexpr float kTimeScaleTolerance = 0.0001f;

void ExpectScene(ScenarioContext& run, const std::string& name) {
    const std::string& active = run.world().activeScene();
    if (active == name)
        return;
    // An empty name means no scene is active, which gets its own wording instead of empty quotes.
    throw ScenarioAbort::Failed(active.empty() ? "no scene"
                                               : "scene " + ScenarioValues::Quote(active));
}

void ExpectTimeScale(ScenarioContext& run, const std::string& value) {
    const double want = ScenarioArgs::Number(value, "V");
    const float scale = run.world().timeScale();
    if (std::fabs(scale - want) <= kTimeScaleTolerance)
        return;
    throw ScenarioAbort::Failed("time scale " + ScenarioValues::FormatFloat(scale));
}

// Reads "so far in this run": the log starts empty with every run.
void ExpectLog(const std::string& text, bool present) {
    // Serves both log checks. The first line containing the text settles the matter: it satisfies
    // expect-log and fails expect-no-log, which then quotes that line. Without a match the outcome
    // is reversed. The search is for a case-sensitive substring.
    const std::vector<std::string> lines = eng::Log::Lines();
    for (const std::string& line : lines) {
        if (line.find(text) == std::string::npos)
            continue;
        if (present)
            return;
        throw ScenarioAbort::Failed("logged " + ScenarioValues::Quote(line));
    }
    if (present)
        throw ScenarioAbort::Failed("no line of the " + std::to_string(lines.size()) +
                                    " logged contains it");
}

}  // namespace

void RunCommands::Add(ScenarioCommandTable& t, ScenarioContext& run) {
    t.Add("boot", {}, [&run](const Args&) { run.StartWith(""); });
    t.Add("load-scene", {"NAME"}, [&run](const Args& a) { run.StartWith(a[0]); });
    t.Add("relaunch", {}, [&run](const Args&) { run.Relaunch(); });
    // wait rounds to whole frames of 1/60 s.
    t.Add("wait", {"SECONDS"}, [&run](const Args& a) {
        // The nearest frame count is taken: 0.5 s gives 30 frames, 0.01 s is 0.6 of a frame and
        // gives 1, and 0.005 s is 0.3 and gives none.
        const double seconds = ScenarioArgs::NonNegative(a[0], "SECONDS");
        run.RunFrames(std::llround(seconds * 60.0), ScenarioContext::kFrameSeconds);
    });
    t.Add("frames", {"N"}, [&run](const Args& a) {
        // Zero is allowed and asks for no frames.
        const int n = ScenarioArgs::Int(a[0], "N");
        if (n < 0)
            throw ScenarioAbort::CannotRun("N must not be negative");
        run.RunFrames(n, ScenarioContext::kFrameSeconds);
    });
    t.Add("expect-scene", {"NAME"}, [&run](const Args& a) { ExpectScene(run, a[0]); });
    t.Add("expect-time-scale", {"V"}, [&run](const Args& a) { ExpectTimeScale(run, a[0]); });
    t.Add("expect-log", {"TEXT"}, [](const Args& a) { ExpectLog(a[0], true); });
    t.Add("expect-no-log", {"TEXT"}, [](const Args& a) { ExpectLog(a[0], false); });
}
