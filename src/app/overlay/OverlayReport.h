#pragma once

#include <string>

#include "app/overlay/OverlayRow.h"

// The developer overlay's pages as plain text, for a headless run that has to say why an
// expectation about ads failed (`--verbose`).
class OverlayReport {
public:
    // Whether a scenario command checks the advertisements, the flags or the analytics
    // (expect-ad-*, expect-flag, expect-event*, expect-no-event).
    static bool About(const std::string& command);
    // The Ads, Config and Events pages, a heading before each and one row a line.
    static std::string Text(const OverlaySources& sources);
};
