/*
 * Plays the game without a window and turns the result into an exit status. The options are
 * checked first, then a script is loaded or made up from the scene and frame count, then the
 * preference store is opened; a failure in any of these ends with 2 before play starts. After that
 * either the trade bot or a ScenarioRunner plays on that one store. Both paths ask the store about
 * failed saves once play is over, and a run that would have passed fails if there were some.
 */
#include "app/headless/HeadlessRun.h"

#include <cmath>
#include <iostream>
#include <memory>

#include "app/bot/AdPlayer.h"
#include "app/bot/AdSwitches.h"
#include "app/bot/TradeBot.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "app/scenario/ScenarioValues.h"
#include "app/session/ServiceKits.h"
#include "app/session/SimulatedOutside.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace {

// What failed saves cost the run: a line naming the failure, and exit 1 (a run that kept its
// progress in memory only has not held). Empty when every save was stored.
std::string SaveFailureLine(const eng::PreferenceStore& store) {
    const int failed = store.FailedSaves();
    if (failed == 0)
        return {};
    // The count decides whether the run failed, not this text: with 2 failed saves and an empty
    // text, the line says saving worked again, and the run still fails because callers only test
    // whether the line is empty.
    const std::string now = store.SaveFailure();
    return "progress was not saved (" + std::to_string(failed) + " failed saves); " +
           (now.empty() ? "saving worked again by the end" : "the last: " + now);
}

// The trade bot's run: the gameplay scene (or the one asked for) on `store`.
int RunBot(const HeadlessOptions& options, eng::PreferenceStore& store, std::ostream& out,
           std::ostream& err) {
    // Declared before the session that is built on it, so it is destroyed after the session.
    const std::unique_ptr<ServiceKit> kit = ServiceKits::Headless(options.framework);
    GameSession session(store, *kit);
    const std::string scene = options.scene.empty() ? "GamePlay" : options.scene;
    // Checked before the bot exists, so a mistyped scene name ends with 2 instead of counting as a
    // broken cycle.
    if (!session.world().resources().HasScene(scene)) {
        err << "ERROR bot: no scene named " << ScenarioValues::Quote(scene) << std::endl;
        return 2;
    }
    TradeBot bot(session);
    bot.KeepCycles(false);  // each is printed as it is played
    if (options.botAds) {
        // Not every kit has a simulated outside, hence the null test. The switches are turned on
        // before Boot, so they are already set when the first scene starts.
        if (SimulatedOutside* outside = kit->outside())
            AdSwitches::TurnAllOn(outside->remote);
        session.Boot();
        bot.PlayWithAds();
    } else {
        session.LoadFirstScene(scene);
        TradeBot::SettleScene(session);
    }
    // The scene is handed over here as well, even after a boot from the first scene, because each
    // new career needs a scene to play in.
    bot.KeepPlayingNewCareers(scene, [&out](int career) {
        out << "bot: the town is sold out; career " << career << " begins" << std::endl;
    });
    const TradeBot::Outcome outcome = bot.Run(options.bot, [&out](const TradeBot::Cycle& c) {
        out << "cycle " << c.number << ": bought " << c.carName << " for " << c.offer
            << ", sold for " << c.soldFor() << ", cash " << c.cashAfter << std::endl;
    });
    // Taken after Run has returned, so it covers the cycles of every career and not just the last
    // one.
    const int played = bot.played();
    // What the bot's speed is measured by: virtual seconds played for the wall seconds taken.
    out << "bot: played " << std::llround(session.secondsPlayed()) << " s of virtual time"
        << std::endl;
    const std::string unsaved = SaveFailureLine(store);
    // Failed saves outrank the outcomes that would give 0, and after Broken this line is printed
    // in place of the bot's message. CannotStart is let through so that it still ends with 2.
    if (!unsaved.empty() && outcome != TradeBot::Outcome::CannotStart) {
        out << "FAIL bot: " << played << " cycles played, but " << unsaved << std::endl;
        return 1;
    }
    switch (outcome) {
        case TradeBot::Outcome::Done:
            // The last cycle is only asked for when at least one was played; otherwise the cash is
            // shown as 0.
            out << "bot: all " << played << " cycles held, cash "
                << (played ? bot.lastCycle().cashAfter : 0);
            if (bot.careers() > 1)
                out << ", over " << bot.careers() << " careers";
            // The pointer is null when there is no ad player, and the ad figures are then left off
            // the line.
            if (const AdPlayer* ads = bot.adPlayer())
                out << "; " << ads->adsClosed() << " ads closed, " << ads->rewardedWatched()
                    << " rewarded watched, " << bot.rewardAttempts() << " reward store visits ("
                    << bot.rewardOffersMissing() << " without an offer)";
            out << std::endl;
            return 0;
        // Running out of cars to buy is not a failure: the cycles that were played held, so the
        // status is 0 even when fewer were played than asked for.
        case TradeBot::Outcome::NothingAffordable:
        case TradeBot::Outcome::NoCarLeft:
            out << "bot: stopped after " << played << " of " << options.bot
                << " cycles, all held: " << bot.message() << std::endl;
            return 0;
        case TradeBot::Outcome::Broken:
            out << "FAIL bot: " << bot.message() << std::endl;
            return 1;
        // Leaves the switch to reach the tail below, which writes to err instead of out and
        // returns 2.
        case TradeBot::Outcome::CannotStart:
            break;
    }
    err << "ERROR bot: " << bot.message() << std::endl;
    return 2;
}

}  // namespace

int RunHeadless(const HeadlessOptions& options) {
    return RunHeadless(options, std::cout, std::cerr);
}

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    eng::Log::ClearLines();
    if (options.bot > 0 && !options.scenario.empty()) {
        err << "ERROR --bot and --scenario cannot run together" << std::endl;
        return 2;
    }
    // With botAds the bot boots from the first scene, so a requested scene could not be where its
    // play starts.
    if (options.botAds && (options.bot == 0 || !options.scene.empty())) {
        err << "ERROR --bot-ads goes with --bot and starts from the first scene (no --scene)"
            << std::endl;
        return 2;
    }

    // A smoke run is the script that starts the game and lets it run.
    std::string file = "<smoke run>";
    std::optional<ScenarioScript> script;
    if (!options.scenario.empty()) {
        file = options.scenario;
        std::string why;
        script = ScenarioScript::Load(options.scenario, &why);
        if (!script) {
            err << "ERROR " << file << ": cannot read the scenario file (" << why << ")"
                << std::endl;
            return 2;
        }
    } else {
        // With no scene and 120 frames the script reads "boot" and then "frames 120", two virtual
        // seconds at 1/60 s each. A scene replaces the first line with "load-scene" and its quoted
        // name.
        const std::string start =
            options.scene.empty() ? "boot" : "load-scene " + ScenarioValues::Quote(options.scene);
        script = ScenarioScript::FromText(start + "\nframes " + std::to_string(options.frames));
    }

    // Owned here and only lent to the bot or the runner, so it outlives the session and can still
    // report failed saves after play.
    std::unique_ptr<eng::PreferenceStore> store;
    if (options.prefs.empty()) {
        store = std::make_unique<eng::MemoryPreferenceStore>();
    } else {
        std::string message;
        store = eng::SqlitePreferenceStore::Open(options.prefs, &message);
        if (!store) {
            err << "ERROR " << options.prefs << ": " << message << std::endl;
            return 2;
        }
    }

    if (options.bot > 0)
        return RunBot(options, *store, out, err);
    ScenarioRunner runner(*store, out, err, ServiceKits::Headless(options.framework));
    runner.SetScreenSize(options.width, options.height);
    const int status = runner.Run(*script, file, options.verbose);
    const std::string unsaved = SaveFailureLine(*store);
    if (unsaved.empty())
        return status;
    out << "FAIL " << file << ": " << unsaved << std::endl;
    // Only a passing status is changed: 0 becomes 1, while a run that already ended with 2 keeps
    // its 2.
    return status == 0 ? 1 : status;
}
