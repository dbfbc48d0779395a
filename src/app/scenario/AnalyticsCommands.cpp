/*
 * Checks the recorded analytics events against what a script expects, and switches the failing of
 * a back end on or off. The expectations share one filter that picks events by back end, name and
 * parameter conditions, and differ in how many matches they accept. When a required event is
 * absent, the message lists what that back end was sent. The closures hold the run by reference,
 * so it must outlive the table.
 */
#include "app/scenario/AnalyticsCommands.h"

#include <string>
#include <vector>

#include "analytics/Decimal.h"
#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioArgs.h"
#include "app/scenario/ScenarioCommandTable.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioValues.h"
#include "app/session/AnalyticsServices.h"

namespace {

using Args = ScenarioCommandTable::Args;
using analytics::Decimal;

std::string Backend(const std::string& text) {
    if (text == "firebase" || text == "engine")
        return text;
    throw ScenarioAbort::CannotRun("BACKEND must be firebase or engine, not " +
                                   ScenarioValues::Quote(text));
}

// PARAM=VALUE; numbers compare as decimals ("0.50" matches 0.5), texts exactly.
bool ParamHolds(const eng::AnalyticsEvent& event, const std::string& wanted) {
    // Splits at the first equals sign, so the value may be empty or contain more of them: "a=b=c"
    // wants "b=c" for a. A missing name, as in "=5", is refused.
    const size_t eq = wanted.find('=');
    if (eq == std::string::npos || eq == 0)
        throw ScenarioAbort::CannotRun("expected PARAM=VALUE, got " +
                                       ScenarioValues::Quote(wanted));
    const std::string name = wanted.substr(0, eq), value = wanted.substr(eq + 1);
    const std::optional<std::string> actual = event.ParamText(name);
    // An absent parameter is a mismatch, even when the wanted value is empty.
    if (!actual)
        return false;
    if (*actual == value)
        return true;
    // Both sides must parse as numbers; otherwise the texts, already known to differ, do not
    // match.
    const auto a = Decimal::Parse(*actual), b = Decimal::Parse(value);
    return a && b && a->Compare(*b) == 0;
}

std::vector<eng::AnalyticsEvent> Matching(AnalyticsServices& analytics, const Args& a) {
    const std::string backend = Backend(a[0]);
    std::vector<eng::AnalyticsEvent> found;
    for (const auto& event : analytics.recorder().Events()) {
        if (event.backend != backend || event.name != a[1])
            continue;
        bool all = true;
        // Conditions start at the third word and must all hold; with only a back end and a name
        // the loop does not run and the event matches.
        for (size_t i = 2; i < a.size() && all; ++i)
            all = ParamHolds(event, a[i]);
        if (all)
            found.push_back(event);
    }
    return found;
}

// What was sent to the back end, for a failed expectation.
std::string Sent(AnalyticsServices& analytics, const std::string& backend) {
    std::string text;
    for (const auto& event : analytics.recorder().Events()) {
        if (event.backend != backend)
            continue;
        text += "\n  " + event.name;
        for (const auto& p : event.params)
            text += " " + p.name + "=" + *event.ParamText(p.name);
    }
    return text.empty() ? " nothing" : text;
}

AnalyticsServices& Analytics(ScenarioContext& run) {
    if (AnalyticsServices* analytics = run.kit().analytics())
        return *analytics;
    throw ScenarioAbort::CannotRun("this run has no analytics back ends");
}

}  // namespace

void AnalyticsCommands::Add(ScenarioCommandTable& t, ScenarioContext& run) {
    t.Add("expect-event", {"BACKEND", "NAME", "[PARAM=VALUE...]"}, [&run](const Args& a) {
        if (Matching(Analytics(run), a).empty())
            throw ScenarioAbort::Failed("no such event; sent to " + a[0] +
                                        " in this run:" + Sent(Analytics(run), a[0]));
    });
    t.Add("expect-event-count", {"BACKEND", "NAME", "N"}, [&run](const Args& a) {
        const long long want = ScenarioArgs::Int(a[2], "N");
        // Only the first two words go to the filter: the third is the count, and ParamHolds would
        // refuse it for lacking an equals sign.
        const size_t count = Matching(Analytics(run), {a[0], a[1]}).size();
        // The size is made signed so that a negative N is not compared as a huge unsigned number.
        if (static_cast<long long>(count) != want)
            throw ScenarioAbort::Failed(std::to_string(count) + " sent");
    });
    t.Add("expect-no-event", {"BACKEND", "NAME"}, [&run](const Args& a) {
        const size_t count = Matching(Analytics(run), a).size();
        if (count > 0)
            throw ScenarioAbort::Failed(std::to_string(count) + " sent");
    });
    t.Add("analytics-fails", {"BACKEND", "yes|no"}, [&run](const Args& a) {
        const bool fails = ScenarioArgs::Choice(a[1], "yes", "no");
        // Backend has ruled out other words, so the else branch can only mean engine.
        if (Backend(a[0]) == "firebase")
            Analytics(run).firebase().SetFailing(fails);
        else
            Analytics(run).engine().SetFailing(fails);
    });
}
