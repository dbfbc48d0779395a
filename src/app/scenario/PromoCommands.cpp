/*
 * Handles the script words for installed apps, the rating prompt and opened addresses. Installed
 * packages and the record of addresses belong to the simulated outside reached through the
 * context, while the prompt goes directly to the global ad controller.
 */
#include "app/scenario/PromoCommands.h"

#include <algorithm>
#include <string>

#include "ads/controller/AdController.h"
#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioCommandTable.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioValues.h"
#include "app/session/SimulatedOutside.h"

namespace {

using Args = ScenarioCommandTable::Args;

void ExpectOpened(ScenarioContext& run, const std::string& url) {
    // The record is optional; without one the check cannot be answered, which differs from a
    // record that is empty.
    const OpenedUrls* opened = run.Outside().openedUrls;
    if (!opened)
        throw ScenarioAbort::CannotRun("this run does not record opened addresses");
    const std::vector<std::string>& urls = opened->urls();
    // The whole address must be equal, and it may have been opened at any point in the record, not
    // just last.
    if (std::find(urls.begin(), urls.end(), url) != urls.end())
        return;
    // On failure the message lists each recorded address in order, or says that there was none.
    std::string found = urls.empty() ? "no address was opened" : "opened";
    for (const std::string& u : urls)
        found += " " + ScenarioValues::Quote(u);
    throw ScenarioAbort::Failed(found);
}

}  // namespace

void PromoCommands::Add(ScenarioCommandTable& t, ScenarioContext& run) {
    t.Add("installed", {"PACKAGE"},
          [&run](const Args& a) { run.Outside().installedApps.Add(a[0]); });
    t.Add("prompt-rate", {}, [](const Args&) {
        // The instance is read each time the command runs, because a controller may not exist yet
        // when the commands are registered.
        AdController* ads = AdController::instance;
        if (!ads)
            throw ScenarioAbort::CannotRun("there is no advertisement controller in this run");
        ads->PromptRateMenu(true);
    });
    t.Add("expect-opened", {"URL"}, [&run](const Args& a) { ExpectOpened(run, a[0]); });
}
