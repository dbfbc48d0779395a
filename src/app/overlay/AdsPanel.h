#pragma once

#include "app/overlay/OverlayRow.h"

// The overlay's advertisement panel: why the last ShowAd did not show (the test that refused
// it, or the slot that was not ready, and the fallback), the controller's flags, the load
// queue, the reward bookkeeping, and a row for each of the eight slots: state, unit id, the
// last load and callback with their moments, loads and shows counted in this run.
class AdsPanel {
public:
    static OverlayRows Rows(const OverlaySources& sources);
    // The row of one slot ("OverlaySlot-interstitial"), by the network's format name.
    static std::string SlotRowName(const char* format);
};
