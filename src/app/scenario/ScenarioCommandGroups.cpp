/*
 * Hands the table and the one shared run context to each command group in turn, so that one call
 * registers the commands a script may use.
 */
#include "app/scenario/ScenarioCommandGroups.h"

#include "app/scenario/AdCommands.h"
#include "app/scenario/AnalyticsCommands.h"
#include "app/scenario/GameCommands.h"
#include "app/scenario/OutsideCommands.h"
#include "app/scenario/OverlayCommands.h"
#include "app/scenario/PromoCommands.h"
#include "app/scenario/RunCommands.h"
#include "app/scenario/ScreenCommands.h"
#include "app/scenario/StoreCommands.h"
#include "app/scenario/WidgetCommands.h"

void ScenarioCommandGroups::AddAll(ScenarioCommandTable& table, ScenarioContext& run) {
    // All groups write into one map keyed by name, so a name added twice keeps only the later
    // group's command.
    RunCommands::Add(table, run);
    StoreCommands::Add(table, run);
    WidgetCommands::Add(table, run);
    GameCommands::Add(table, run);
    OutsideCommands::Add(table, run);
    AdCommands::Add(table, run);
    AnalyticsCommands::Add(table, run);
    PromoCommands::Add(table, run);
    ScreenCommands::Add(table, run);
    OverlayCommands::Add(table, run);
}
