/*
 * Turns the stored revenue totals and the recorder's recent events into overlay rows. Rows puts
 * one totals row first, then either a single placeholder or one row per event built by EventRow.
 * Nothing is kept between calls, so each call shows the values of that moment.
 */
#include "app/overlay/EventsPanel.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/analytics/AnalyticsLimits.h"
#include "platform/services/analytics/EventRecorder.h"

namespace {

std::string ParamsText(const eng::AnalyticsEvent& event) {
    std::string text;
    for (const eng::AnalyticsParam& p : event.params)
        text += " " + p.name + "=" + event.ParamText(p.name).value_or("");
    return text;
}

OverlayRow EventRow(const eng::AnalyticsEvent& event, int number) {
    std::string text = OverlayFormat::Seconds(event.time) + " " + event.backend + " " + event.name +
                       ParamsText(event);
    // Each problem found is appended to the text after an exclamation mark, and a single one is
    // enough to make the row a warning.
    const std::vector<std::string> problems = eng::AnalyticsLimits::Check(event.name, event.params);
    for (const std::string& problem : problems)
        text += " ! " + problem;
    return {"OverlayEvent-" + std::to_string(number), text, !problems.empty()};
}

}  // namespace

const char* const EventsPanel::kRevenueKinds[8] = {
    "BANNER", "ADAPTIVE", "NATIVE", "STATIC", "INTERSTITIAL", "REWARDED", "REWARDED_INTERSTITIAL",
    "OPEN_AD"};

OverlayRows EventsPanel::Rows(const OverlaySources& sources) {
    std::vector<std::string> totals;
    for (const char* kind : kRevenueKinds)
        totals.push_back(std::string(kind) + " " +
                         eng::PlayerPrefs::GetString("tROAS" + std::string(kind), "0"));
    OverlayRows rows;
    rows.push_back({"OverlayRevenue", "revenue totals: " + OverlayFormat::Join(totals), false});
    if (!sources.events) {
        rows.push_back({"OverlayEvent-1", "no analytics in this run", false});
        return rows;
    }
    const std::vector<eng::AnalyticsEvent> recent = sources.events->Recent();
    if (recent.empty())
        rows.push_back({"OverlayEvent-1", "no event sent yet", false});
    // Numbers count from the newest event, so an event's label name shifts as others arrive. The
    // placeholders also use OverlayEvent-1, which keeps that name present in every case.
    int number = 0;
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
        rows.push_back(EventRow(*it, ++number));
    return rows;
}
