#pragma once

#include <string>
#include <vector>

#include "app/overlay/OverlayRow.h"

// The overlay's configuration panel: every remote switch the game reads with its value and
// where it came from (the activated remote value, or missing and so false), the last fetch's
// status and time, the device as the profile saw it, the profile's matched entry, its
// reactions and the eight display flags, and the connectivity probe's answer.
class ConfigPanel {
public:
    static OverlayRows Rows(const OverlaySources& sources);
    // The boolean switches the game and the framework read, in the order of the key table.
    static const std::vector<std::string>& SwitchKeys();
};
