/*
 * Plays a split script in two passes: the first checks the lines without touching the game, the
 * second runs them in order and stops at the first one that throws. Handlers signal trouble only
 * by exception, which Run turns into a printed report and an exit code. The command table and the
 * handlers in it work on the one context owned here.
 */
#include "app/scenario/ScenarioRunner.h"

#include <exception>
#include <optional>
#include <ostream>

#include "app/overlay/OverlayReport.h"
#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioCommandGroups.h"
#include "app/session/AnalyticsServices.h"
#include "app/session/ServiceKits.h"
#include "game/Car.h"
#include "platform/core/Log.h"

// A null kit selects the headless services. context_ is declared before table_, so it exists
// before the handlers are given a reference to it and outlives them.
ScenarioRunner::ScenarioRunner(eng::PreferenceStore& prefs, std::ostream& out, std::ostream& err,
                               std::unique_ptr<ServiceKit> kit)
    : context_(prefs, out, err, kit ? std::move(kit) : ServiceKits::Headless()) {
    // The log of a run starts empty (expect-log reads "so far in this run").
    eng::Log::ClearLines();
    ScenarioCommandGroups::AddAll(table_, context_);
}

ScenarioRunner::~ScenarioRunner() = default;

int ScenarioRunner::Run(const ScenarioScript& script, const std::string& file, bool verbose) {
    // Every line is checked before the first one runs.
    for (const ScriptLine& line : script.lines()) {
        // A split error goes first: such a line has no words left, and Check would only say "no
        // command".
        std::string why = line.error.empty() ? table_.Check(line.words) : line.error;
        if (!why.empty())
            return Report(line, file, 2, why);
    }
    for (const ScriptLine& line : script.lines()) {
        if (verbose)
            context_.out() << file << ":" << line.number << ": " << line.text << std::endl;
        try {
            ScenarioCommandTable::Args args;
            // Word 0 is the command, so a handler finds its first argument at index 0. Car names
            // are filled in only now, because earlier lines may have changed the scene.
            for (size_t i = 1; i < line.words.size(); ++i)
                args.push_back(Substitute(line.words[i]));
            // Find is not tested for null here, as the first pass already turned away unknown
            // commands.
            table_.Find(line.words.front())->run(args);
        } catch (const ScenarioAbort& e) {
            const int code = Report(line, file, e.exitCode(), e.what());
            if (verbose && code == 1 && OverlayReport::About(line.words.front()))
                ReportAds();
            return code;
        } catch (const std::exception& e) {
            return Report(line, file, 2, std::string("the game stopped: ") + e.what());
        }
    }
    return 0;
}

// Passes `code` back so that callers can report and return in one statement.
int ScenarioRunner::Report(const ScriptLine& line, const std::string& file, int code,
                           const std::string& message) {
    std::ostream& to = code == 1 ? context_.out() : context_.err();
    to << (code == 1 ? "FAIL " : "ERROR ") << file << ":" << line.number << ": " << line.text
       << " -- " << message << std::endl;
    return code;
}

void ScenarioRunner::ReportAds() {
    AnalyticsServices* analytics = context_.kit().analytics();
    context_.out() << OverlayReport::Text(
        {context_.world(), analytics ? &analytics->recorder() : nullptr});
}

// The catalogue is asked first and the live scene second; when neither knows the index,
// SubstituteCars throws and the line ends with exit 2.
std::string ScenarioRunner::Substitute(const std::string& arg) {
    return ScenarioScript::SubstituteCars(arg, [this](int index) -> std::optional<std::string> {
        if (std::optional<std::string> name = context_.catalogue().NameOf(index))
            return name;
        if (Car* car = context_.names().FindCar(index))
            return car->carName;
        return std::nullopt;
    });
}
