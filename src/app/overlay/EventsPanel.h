#pragma once

#include "app/overlay/OverlayRow.h"

// The overlay's analytics panel: the running revenue totals per kind that wait in the
// preference store to reach the reporting step, then the run's last events as they were
// sent, newest first, with their back end and parameters; an event the analytics service
// would drop or cut is marked with "!" and what it would do.
class EventsPanel {
public:
    static OverlayRows Rows(const OverlaySources& sources);
    // The kinds whose paid impressions keep a running total ("tROAS" + kind).
    static const char* const kRevenueKinds[8];
};
