/*
 * Builds the plain text report by running the rows of the three panels through one page writer, in
 * a fixed order.
 */
#include "app/overlay/OverlayReport.h"

#include "app/overlay/AdsPanel.h"
#include "app/overlay/ConfigPanel.h"
#include "app/overlay/EventsPanel.h"

namespace {

void Page(std::string& text, const char* heading, const OverlayRows& rows) {
    text += std::string("--- ") + heading + " ---\n";
    for (const OverlayRow& row : rows)
        text += (row.warning ? "! " : "  ") + row.text + "\n";
}

}  // namespace

bool OverlayReport::About(const std::string& command) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // expect-flag and expect-no-event must match whole.
    return command.rfind("expect-ad-", 0) == 0 || command == "expect-flag" ||
           command.rfind("expect-event", 0) == 0 || command == "expect-no-event";
}

std::string OverlayReport::Text(const OverlaySources& sources) {
    std::string text;
    Page(text, "Ads", AdsPanel::Rows(sources));
    Page(text, "Config", ConfigPanel::Rows(sources));
    Page(text, "Events", EventsPanel::Rows(sources));
    return text;
}
