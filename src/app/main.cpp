// The program's entry point: reads the command line and starts the desktop game, a
// headless run or a screenshot.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "ads/banner/BannerBgManager.h"
#include "app/desktop/DesktopApp.h"
#include "app/events/EventViewer.h"
#include "app/headless/HeadlessRun.h"
#include "app/headless/ScreenshotRunner.h"
#include "app/session/AnalyticsServices.h"
#include "platform/scene/ResourceLibrary.h"
#include "platform/services/AppInfo.h"

namespace {

// "1280x720" into its two numbers.
bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    // The last %c catches trailing text: "1280x720" converts three items and passes, "1280x720p"
    // converts four and fails, "1280" converts one and fails.
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X'))
        return false;
    // Sides from 1 to 16384 pass. The outputs are written after this last test, so a failed call
    // leaves the caller's values alone.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

// Works in a fixed order: declare the options, parse them, handle the events subcommand, check
// what the parser could not, then start one mode. Each path returns an exit status, and the modes'
// own statuses are passed on unchanged.
int main(int argc, char** argv) {
    CLI::App app{
        "Dealer: run a used-car business in a small town.\n"
        "Without options it opens the game's window and starts from the beginning."};
    app.get_formatter()->column_width(30);
    app.footer(
        "In the window: click the buttons; W A S D or the arrow keys walk and drive; E gets "
        "in or out\nof a car, or closes the car's panel; Esc closes the topmost panel, and in "
        "the town pauses\n(Esc again resumes); the offer field takes the keyboard, Enter sends "
        "the offer; F11\nswitches full screen; F12 opens and closes the developer overlay.\n"
        "Exit status: 0 done, 1 no display (or a failed screenshot or scenario check), "
        "2 bad options\nor a run that cannot start.");

    // These variables are bound to the options by reference and filled by app.parse, so they must
    // be declared before the options and stay in scope until parsing is over.
    bool headless = false, verbose = false, fullscreen = false, botAds = false;
    std::string scenario, prefs, screenshot, scene, window, dataDir, safeArea;
    FrameworkOptions framework;
    // Zero stands for "not given" in both; the modes below choose their own meaning for it.
    int frames = 0, bot = 0;
    // Checks as plain functions, so the help shows only the placeholders below.
    auto nonNegative = [](const std::string& s) {
        // A CLI11 check returns an empty string to accept the text and a message to reject it.
        // Letting digits alone through turns away "-1", "+5" and "1.5" alike.
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos
                   ? std::string()
                   : "expects a whole number of 0 or more, got " + s;
    };
    auto folder = [](const std::string& s) {
        // Testing the folder during parsing makes a wrong path a bad command line (status 2)
        // before any scene is read.
        return std::filesystem::is_directory(s) ? std::string() : "no such folder: " + s;
    };
    // Asking for the version ends the parse with an exception of status 0, as --help does, so it
    // leaves through the catch below.
    app.set_version_flag("--version", "dealer " + eng::ApplicationVersion(),
                         "Print the version and exit.");
    app.add_flag("--headless", headless, "Run without a window, as fast as possible.");
    app.add_option("--scenario", scenario,
                   "With --headless: play this script and check what it expects\n"
                   "(exit 0: all held, 1: a check failed, 2: the script cannot run).")
        ->type_name("FILE");
    app.add_option("--prefs", prefs,
                   "Keep your progress in this file instead of\n"
                   "$XDG_DATA_HOME/dealer/prefs.sqlite (else ~/.local/share/dealer/...).")
        ->type_name("FILE");
    app.add_option("--bot", bot,
                   "With --headless: a bot plays N buy-haggle-drive-sell cycles in the\n"
                   "gameplay scene and checks the cash after each; a sold-out town\n"
                   "starts a new career (exit 0: all held, 1: one did not, 2: it cannot\n"
                   "start).")
        ->type_name("N")
        ->check(nonNegative);
    app.add_flag("--bot-ads", botAds,
                 "With --bot: start from the first scene with every advertisement\n"
                 "switch on; the bot closes the test ads, accepts rewarded offers and\n"
                 "also pauses, rides the bus, keeps a car, bargains once more, uses\n"
                 "the reward store and goes home (exit and back in the menu) or\n"
                 "restarts now and then.");
    app.add_flag("--verbose", verbose,
                 "With --headless: print each step as it runs, and after a failed\n"
                 "expectation about ads what the developer overlay shows.");
    app.add_option("--screenshot", screenshot,
                   "Draw the game without a window and save the last frame as a PNG.\n"
                   "Your progress file is left alone unless --prefs names one.")
        ->type_name("FILE");
    app.add_option("--frames", frames,
                   "Run this many frames, then stop (--screenshot: 1/60 s each,\n"
                   "default 1; in the window: close after them; default: run on).")
        ->type_name("N")
        ->check(nonNegative);
    app.add_option("--scene", scene,
                   "Start in this scene (e.g. MainMenu, GamePlay) instead of the first.")
        ->type_name("NAME");
    app.add_flag("--fullscreen", fullscreen, "Start in full screen.");
    app.add_option("--window", window,
                   "Window size in pixels, e.g. 1280x720 (default: as you left it);\n"
                   "with --screenshot or --headless, the picture's size (default\n"
                   "1280x720).")
        ->type_name("WIDTHxHEIGHT");
    app.add_option("--data", dataDir, "Read the game's scenes and templates from this folder.")
        ->type_name("DIR")
        ->check(folder);
    app.add_option("--device", framework.deviceFile,
                   "Play as the device this JSON file describes, e.g.\n"
                   "{\"os\": \"Android OS 7.0\", \"memory\": 1024, \"graphics\": 256,\n"
                   "\"battery\": 12, \"safeArea\": {\"left\": 0, \"top\": 40, \"right\": 0,\n"
                   "\"bottom\": 20}} (MB, percent, pixels; each key optional).")
        ->type_name("FILE");
    app.add_option("--safe-area", safeArea,
                   "Developer setting: the banner frames take the safe area of this\n"
                   "phone (iPhoneX, iPhoneXsMax, Pixel3XL_LSL, Pixel3XL_LSR; none),\n"
                   "scaled to the window, portrait or landscape by its shape.")
        ->type_name("PHONE")
        ->check([](const std::string& s) {
            // The same parser fills the setting after the parse, so a name accepted here is known
            // to convert there.
            return BannerBgManager::ParseSimDevice(s)
                       ? std::string()
                       : "expects iPhoneX, iPhoneXsMax, Pixel3XL_LSL, Pixel3XL_LSR or none, got " +
                             s;
        });
    app.add_option("--remote-config", framework.remoteConfig,
                   "Read the remote configuration (a JSON object of key to value)\n"
                   "from this file or http(s) address instead of the studio's\n"
                   "document (the window) or the scripted server (--headless).")
        ->type_name("FILE|URL");
    app.add_option("--analytics-upload", framework.analyticsUpload,
                   "Upload the analytics events logged beside the progress file to\n"
                   "the studio's collector at this address (dealer-collector).")
        ->type_name("URL");
    app.add_flag("--analytics-upload-to-warehouse", framework.analyticsUploadToWarehouse,
                 "Developer setting: the --analytics-upload address is a ClickHouse\n"
                 "HTTP interface, written to straight (tables dealer_events_<backend>);\n"
                 "it exposes the warehouse to whoever holds the address.");
    // The range is tested during parsing: 0.05 or 4000 is refused with status 2, while 0.1 and
    // 3600 themselves pass.
    app.add_option("--analytics-upload-timeout", framework.analyticsUploadTimeout,
                   "Seconds an upload waits for its answer before it is sent again\n"
                   "(default 10).")
        ->type_name("SECONDS")
        ->check(CLI::Range(0.1, 3600.0));
    // The subcommand has its own set of variables. In "dealer events --prefs a.sqlite" the file
    // lands in eventOptions.prefs, and the game's prefs stays empty.
    EventViewerOptions eventOptions;
    // A subcommand is optional unless the app requires one, so a plain "dealer" still parses and
    // goes on to the game.
    CLI::App* events = app.add_subcommand(
        "events", "Print the analytics events the game has logged, oldest first.");
    events->add_option("--prefs", eventOptions.prefs, "The events beside this progress file.")
        ->type_name("FILE");
    events->add_option("--backend", eventOptions.backend, "Only this back end (firebase, engine).")
        ->type_name("NAME");
    events->add_option("--name", eventOptions.name, "Only events whose name starts with this.")
        ->type_name("PREFIX");
    events->add_flag("--follow", eventOptions.follow, "Keep printing what a running game logs.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is a "parse error" with status 0; anything else is a bad command line.
        return app.exit(e) == 0 ? 0 : 2;
    }

    // Leaves before the window size, data folder and framework options are looked at: the viewer
    // uses nothing but eventOptions and the two streams.
    if (events->parsed())
        return EventViewer::Run(eventOptions, stdout, stderr);

    // A width of 0 means that no size was given. ParseSize never accepts 0, so the later width > 0
    // tests can tell the two cases apart.
    int width = 0, height = 0;
    if (!window.empty() && !ParseSize(window, width, height)) {
        std::fprintf(stderr, "dealer: --window expects WIDTHxHEIGHT, e.g. 1280x720; got \"%s\"\n",
                     window.c_str());
        return 2;
    }
    // Static state shared by all modes, so it is set before any of them can load a scene.
    if (!dataDir.empty())
        eng::ResourceLibrary::SetDataDir(dataDir);
    // Dereferenced without a test because the option's check has already accepted this same text.
    if (!safeArea.empty())
        BannerBgManager::Sim = *BannerBgManager::ParseSimDevice(safeArea);
    // An empty string means the options agree; any other text is the reason, printed before a mode
    // has started.
    if (const std::string problem = framework.Check(); !problem.empty()) {
        std::fprintf(stderr, "dealer: %s\n", problem.c_str());
        return 2;
    }

    // An exception that escapes a mode becomes a message and status 2, the status for a run that
    // cannot start.
    try {
        // Tested before the screenshot, so --headless wins when both are given and the screenshot
        // file is then ignored.
        if (headless) {
            HeadlessOptions options;
            options.scenario = scenario;
            options.prefs = prefs;
            options.verbose = verbose;
            options.frames = frames;
            options.scene = scene;
            options.bot = bot;
            options.botAds = botAds;
            // Without --window the struct keeps its own default size; copying the zeros would
            // overwrite it.
            if (width > 0) {
                options.width = width;
                options.height = height;
            }
            options.framework = framework;
            // Events are logged beside a named store; a scenario checks them in memory.
            if (!prefs.empty())
                options.framework.eventFolder = AnalyticsServices::FolderFor(prefs);
            // True for any named script, with or without --prefs, so a scenario with a named store
            // both logs its events and keeps them.
            options.framework.keepEvents = !scenario.empty();
            return RunHeadless(options);
        }
        if (!screenshot.empty()) {
            ScreenshotOptions options;
            options.file = screenshot;
            // A PNG needs at least one drawn frame, so both a missing --frames and "--frames 0"
            // become 1.
            options.frames = frames > 0 ? frames : 1;
            if (width > 0) {
                options.width = width;
                options.height = height;
            }
            // The event folder is left as the framework options have it, while the window mode
            // below sets it on each start.
            options.scene = scene;
            options.prefs = prefs;
            options.framework = framework;
            return ScreenshotRunner::Run(options);
        }
        DesktopOptions options;
        options.prefs = prefs;
        options.scene = scene;
        options.fullscreen = fullscreen;
        // Passed on even when 0, unlike in the two modes above: here 0 asks for the size the
        // player left the window at.
        options.width = width;
        options.height = height;
        // Zero is passed through as well and means run on, not one frame as for a screenshot.
        options.frames = frames;
        options.framework = framework;
        // Called even with an empty prefs, so a game in the window gets an event folder for the
        // default progress file too; a headless run gets one just for a named file.
        options.framework.eventFolder = AnalyticsServices::FolderFor(prefs);
        return DesktopApp::Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dealer: %s\n", e.what());
        return 2;
    }
}
