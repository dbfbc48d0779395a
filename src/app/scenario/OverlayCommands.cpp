/*
 * Opens or closes the developer overlay in the world current when the command runs.
 */
#include "app/scenario/OverlayCommands.h"

#include "app/overlay/DevOverlay.h"
#include "app/scenario/ScenarioArgs.h"
#include "app/scenario/ScenarioCommandTable.h"
#include "app/scenario/ScenarioContext.h"
#include "app/session/AnalyticsServices.h"

void OverlayCommands::Add(ScenarioCommandTable& t, ScenarioContext& run) {
    t.Add("overlay", {"STATE"}, [&run](const ScenarioCommandTable::Args& a) {
        if (!ScenarioArgs::Choice(a[0], "open", "close")) {
            DevOverlay::Close(run.world());
            return;
        }
        // Analytics may be absent from a run; the overlay is then opened with a null recorder, so
        // the pointer is tested before recorder() is called.
        AnalyticsServices* analytics = run.kit().analytics();
        DevOverlay::Open(run.world(), analytics ? &analytics->recorder() : nullptr);
    });
}
