/*
 * Tests the scenario language from splitting a line to driving a car, by running small scripts and
 * comparing exit status, output and game state. Scripts reach the runner in two ways: as files
 * through the headless entry point, which shows what a user of the program sees, or as text
 * through a fixture whose runner, session and store stay alive between calls, so a test can
 * inspect or change the world between lines. Tests that need their own scenes or build list switch
 * the static data folder to a temporary one and switch it back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/HeadlessRun.h"
#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "game/Car.h"
#include "game/packages/VehicleController.h"
#include "game/packages/VehicleEnterExitManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/scene/ResourceLibrary.h"

namespace {

namespace fs = std::filesystem;

// The macro must give the folder without a trailing slash: the parent of "/p/scenarios" is "/p",
// but the parent of "/p/scenarios/" is "/p/scenarios".
const fs::path kTestData = fs::path(DEALER_SCENARIO_DIR).parent_path() / "tests" / "data";

// The code starts at -1, which is none of the statuses expected in these tests, so an outcome that
// was never filled in cannot pass for a real one.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Goes through the headless entry point, so reading the file and choosing the stream are tested
// too. Each call has its own streams and keeps them apart, because a failure is expected on out
// and a script error on err.
Outcome RunFile(const std::string& file) {
    HeadlessOptions options;
    options.scenario = file;
    std::ostringstream out, err;
    Outcome o;
    o.code = RunHeadless(options, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

// A runner on a store the test can read, fed script text piece by piece.
class ScenarioRunnerFixture : public ::testing::Test {
protected:
    // Later calls go on in the session the earlier ones left, with the scene still loaded, but
    // line numbers start at 1 again for each text. Neither stream is emptied here, so messages
    // pile up until the test clears them.
    int Run(const std::string& text) {
        return runner.Run(ScenarioScript::FromText(text), "test.scn", false);
    }
    // One line run on its own: it holds (found empty) or fails printing what was found.
    void ExpectOutcome(const std::string& line, const std::string& found) {
        // The failure line is compared as a whole below, so text left by an earlier line would
        // break the match.
        out.str("");
        const int code = Run(line);
        if (found.empty()) {
            EXPECT_EQ(code, 0) << line << "\n" << out.str() << err.str();
        } else {
            EXPECT_EQ(code, 1) << line;
            EXPECT_EQ(out.str(), "FAIL test.scn:1: " + line + " -- " + found + "\n");
        }
    }
    eng::World& world() { return runner.session().world(); }
    eng::GameObject& Object(const std::string& name) {
        eng::GameObject* o = world().Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }

    // Store and streams stand before the runner because its constructor takes them: members are
    // built in declaration order and destroyed in reverse, so they also outlive it.
    eng::MemoryPreferenceStore store;
    std::ostringstream out, err;
    ScenarioRunner runner{store, out, err};
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Splitting lines

TEST(ScenarioScriptTest, SplitsLinesIntoCommandAndArguments) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
        std::string error;  // part of the message, when the line cannot be split
    };
    const std::vector<Case> cases = {
        {"tap PauseButton", {"tap", "PauseButton"}, ""},
        {"  expect-text \t Wallet   3000  ", {"expect-text", "Wallet", "3000"}, ""},
        {"type OfferField \"two words\"", {"type", "OfferField", "two words"}, ""},
        {"expect-text Label \"\"", {"expect-text", "Label", ""}, ""},
        {"expect-text L \"a\\nb\"", {"expect-text", "L", "a\nb"}, ""},
        {"expect-text L \"say \\\"hi\\\"\"", {"expect-text", "L", "say \"hi\""}, ""},
        {"expect-text L \"back\\\\slash\"", {"expect-text", "L", "back\\slash"}, ""},
        {"expect-text L \"C:\\temp\"", {"expect-text", "L", "C:\\temp"}, ""},
        {"expect-text L a\\nb", {"expect-text", "L", "a\\nb"}, ""},
        {"expect-text L say\"hi\"", {"expect-text", "L", "say\"hi\""}, ""},
        {"expect-text L \"{car:3} is\" x", {"expect-text", "L", "{car:3} is", "x"}, ""},
        {"type F \"never closed", {}, "never closed"},
        {"type F \"ends with\\\"", {}, "never closed"},
        {"type F \"a\"b", {}, "after a closing quote"},
    };
    for (const Case& c : cases) {
        const ScriptLine line = ScenarioScript::SplitLine(7, c.line);
        EXPECT_EQ(line.number, 7);
        EXPECT_EQ(line.text, c.line);
        // Lines that cannot be split are compared too: they must carry no words at all, not the
        // ones read before the error.
        EXPECT_EQ(line.words, c.words) << c.line;
        if (c.error.empty())
            EXPECT_EQ(line.error, "") << c.line;
        else
            EXPECT_NE(line.error.find(c.error), std::string::npos) << c.line << ": " << line.error;
    }
}

TEST(ScenarioScriptTest, SkipsBlankAndCommentLinesAndKeepsFileLineNumbers) {
    // Skipped lines still count: boot is the third line of the text and wait the sixth, though
    // they are entries 0 and 1. The carriage return after boot must not end up in its text.
    const ScenarioScript script =
        ScenarioScript::FromText("# a comment\n\nboot\r\n   \n  # indented comment\nwait 1\n");
    ASSERT_EQ(script.lines().size(), 2u);
    EXPECT_EQ(script.lines()[0].number, 3);
    EXPECT_EQ(script.lines()[0].text, "boot");
    EXPECT_EQ(script.lines()[1].number, 6);
    EXPECT_EQ(script.lines()[1].words, (std::vector<std::string>{"wait", "1"}));
}

TEST(ScenarioScriptTest, ReplacesCarReferencesWithTheCarsName) {
    const std::map<int, std::string> names = {{0, "Rusty Van"}, {12, "Blue Coupe"}};
    // An empty result means the car is unknown, which SubstituteCars turns into an abort instead
    // of leaving the reference in the text.
    const ScenarioScript::CarNameLookup lookup = [&](int i) -> std::optional<std::string> {
        auto it = names.find(i);
        return it == names.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // Only a complete reference with a number is replaced; anything else stays as written. In the
    // nested case the outer part has no number after its colon, so it is kept as text, and the
    // search goes on inside it and still replaces {car:0}.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{car:0}", "Rusty Van"},
        {"CarPurchased_{car:12}", "CarPurchased_Blue Coupe"},
        {"{car:0} and {car:12}", "Rusty Van and Blue Coupe"},
        {"{car:}", "{car:}"},
        {"{car:1", "{car:1"},
        {"{car:x}", "{car:x}"},
        {"{car:{car:0}}", "{car:Rusty Van}"},
        {"no reference", "no reference"},
    };
    for (const auto& [arg, expected] : cases)
        EXPECT_EQ(ScenarioScript::SubstituteCars(arg, lookup), expected) << arg;

    try {
        ScenarioScript::SubstituteCars("x {car:7}", lookup);
        FAIL() << "an unknown car must stop the line";
    } catch (const ScenarioAbort& e) {
        // The status travels inside the exception, so it is caught here to check both the status
        // and the message.
        EXPECT_EQ(e.exitCode(), 2);
        EXPECT_NE(std::string(e.what()).find("no car 7"), std::string::npos) << e.what();
    }
}

TEST(ScenarioScriptTest, CarReferencesReadTheCatalogueBeforeAnySceneExists) {
    // Car 10 is the template "Cars/Car 011".
    std::ifstream in(eng::ResourceLibrary::DataDir() + "/resources/Cars/Car 011.json");
    ASSERT_TRUE(in) << "car templates missing";
    // The expected name is taken straight from the JSON, so the check does not depend on the
    // catalogue it tests.
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::string name;
    for (const auto& c : doc["objects"][0]["components"]) {
        if (c["type"] == "Car" && c["carIndex"] == 10)
            name = c["carName"].get<std::string>();
    }
    // Without this check, a template that lacks index 10 would leave the name empty and the test
    // would look up the wrong key.
    ASSERT_FALSE(name.empty());

    eng::MemoryPreferenceStore store;
    std::ostringstream out, err;
    ScenarioRunner runner(store, out, err);
    // No scene has been loaded at this point, so the name cannot come from a live car.
    EXPECT_EQ(runner.Run(ScenarioScript::FromText("set-pref \"Seen_{car:10}\" int 1"), "t", false),
              0)
        << err.str();
    EXPECT_EQ(store.GetInt("Seen_" + name), 1);
}

// ---------------------------------------------------------------------------------------
// Exit statuses and messages

TEST(ScenarioRunnerTest, FailuresAndScriptErrorsExitWithTheirStatusNamingTheLine) {
    struct Case {
        std::string file;
        int code;
        std::string message;  // everything after "<file>:"
    };
    // Status 1 means the game did not do what the script asked, which includes tapping a locked
    // button. Status 2 means the line could not be carried out: a wrong command, argument count,
    // quote, name or scene. Two visible objects of one name count as status 2, since the runner
    // cannot tell which one is meant.
    const std::vector<Case> cases = {
        {"runner_fail_text.scn", 1,
         "3: expect-text Message \"Goodbye\" -- hidden, text \"Hello there\""},
        {"runner_fail_hidden_parent.scn", 1,
         "2: expect-visible DetailText -- hidden (parent DetailPanel is hidden)"},
        {"runner_fail_pref_value.scn", 1, "2: expect-pref MyWallet int 3000 -- int 2999"},
        {"runner_fail_pref_missing.scn", 1, "1: expect-pref MyWallet int 3000 -- no key"},
        {"runner_fail_tap_locked.scn", 1, "2: tap LockedButton -- not interactable"},
        {"runner_error_unknown_command.scn", 2, "4: jump high -- unknown command \"jump\""},
        {"runner_error_argument_count.scn", 2,
         "2: expect-text Message -- wrong arguments: 1 given, usage: expect-text NAME TEXT"},
        {"runner_error_unknown_name.scn", 2,
         "2: expect-visible Nobody -- no live object named \"Nobody\""},
        {"runner_error_ambiguous_name.scn", 2,
         "2: expect-text Twin \"left twin\" -- 2 visible objects are named \"Twin\""},
        {"runner_error_open_quote.scn", 2,
         "2: type NameField \"never closed -- a quote that is never closed"},
        {"runner_error_missing_scene.scn", 2,
         "1: load-scene NoSuchScene -- no scene named \"NoSuchScene\""},
    };
    for (const Case& c : cases) {
        const std::string file = (kTestData / c.file).string();
        const Outcome o = RunFile(file);
        EXPECT_EQ(o.code, c.code) << c.file << "\n" << o.out << o.err;
        const std::string expected =
            (c.code == 1 ? "FAIL " : "ERROR ") + file + ":" + c.message + "\n";
        // The whole stream is compared, not part of it, so a second message after the first would
        // fail the test.
        EXPECT_EQ(c.code == 1 ? o.out : o.err, expected) << c.file;
    }
}

TEST(ScenarioRunnerTest, AMissingScenarioFileCannotRun) {
    const Outcome o = RunFile((kTestData / "no_such_script.scn").string());
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find("no_such_script.scn: cannot read the scenario file"), std::string::npos)
        << o.err;
}

// With --prefs the run keeps the store in that SQLite file: what one run (the game or the
// script) writes, the next run reads, and a relaunch reads it in the same run.
TEST(ScenarioRunnerTest, APrefsFileCarriesTheStoreFromOneRunToTheNext) {
    // The process number keeps test processes running side by side out of each other's folder. The
    // folder is removed first because a number can come round again and leave an old store behind.
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("runner_prefs_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each call is a complete headless run with nothing shared but the folder, so a value seen by
    // the second call must have come from the SQLite file.
    auto run = [&](const std::string& text) {
        const fs::path file = dir / "run.scn";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the run opens the file.
        std::ofstream(file) << text;
        HeadlessOptions options;
        options.scenario = file.string();
        options.prefs = (dir / "prefs.sqlite").string();
        std::ostringstream out, err;
        const int code = RunHeadless(options, out, err);
        EXPECT_EQ(code, 0) << text << "\n" << out.str() << err.str();
    };
    // Kept is written by the script and PrivacyStatus by the game when the button is tapped, so
    // both kinds of writer are covered.
    run("set-pref Kept string \"from the first run\"\nload-scene Splash\n"
        "expect-visible PrivacyPanel\ntap AgreeButton\nexpect-pref PrivacyStatus int 1\n"
        "relaunch\nexpect-pref PrivacyStatus int 1\n");
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));
    // The hidden privacy panel shows that the game itself reads the kept status, not only the
    // script's own check.
    run("expect-pref Kept string \"from the first run\"\nexpect-pref PrivacyStatus int 1\n"
        "load-scene Splash\nexpect-hidden PrivacyPanel\nexpect-visible LoadingPanel\n");
    fs::remove_all(dir);
}

TEST_F(ScenarioRunnerFixture, StopsAtTheFirstFailedExpectation) {
    // The file's text is given to the fixture's runner instead of RunFile, because the test must
    // look into the store afterwards.
    std::ifstream in(kTestData / "runner_fail_text.scn");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(Run(text.str()), 1);
    EXPECT_FALSE(store.HasKey("NotReached")) << "nothing after the failed line runs";
}

TEST_F(ScenarioRunnerFixture, ChecksEveryLineBeforeRunningAny) {
    EXPECT_EQ(Run("set-pref Written int 1\nload-scene RunnerTest\nwait\n"), 2);
    EXPECT_FALSE(store.HasKey("Written"));
    EXPECT_EQ(err.str(),
              "ERROR test.scn:3: wait -- wrong arguments: 0 given, usage: wait SECONDS\n");
}

TEST_F(ScenarioRunnerFixture, BadValuesCannotRun) {
    // Most of these need care at the edges: -1e39 is an ordinary double but lies beyond a float's
    // limit of about 3.4e38, and 32 is one past the last car index. A vehicle speed without a
    // manager in the scene is a script error, whereas the same command with the character on foot
    // is a failure of the game.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"set-pref K number 1", "TYPE must be int, float or string"},
        {"set-pref K int 1.5", "VALUE must be a whole number"},
        {"set-pref K float x", "VALUE must be a number"},
        {"set-pref K float -1e39", "beyond the range of a float"},
        {"wait -1", "must not be negative"},
        {"frames ten", "N must be a whole number"},
        {"set-car-price 32 100", "no car 32"},
        {"toggle PanelToggle maybe", "expected on or off"},
        {"expect-fill Message 1", "\"Message\" is not an image"},
        {"tap Message", "\"Message\" is not a button"},
        {"move-to car:-1", "is not a car"},
        {"vehicle-speed 5", "no VehicleEnterExitManager in the scene"},
    };
    ASSERT_EQ(Run("load-scene RunnerTest"), 0);
    for (const auto& [line, message] : cases) {
        // Emptied for each case, so that the message of an earlier line cannot satisfy the search.
        err.str("");
        EXPECT_EQ(Run(line), 2) << line;
        EXPECT_NE(err.str().find(message), std::string::npos) << line << ": " << err.str();
    }
}

// ---------------------------------------------------------------------------------------
// Widgets, names and time

TEST_F(ScenarioRunnerFixture, WidgetCommandsActAsAPlayerAndReportWhatTheyFound) {
    ASSERT_EQ(Run("load-scene RunnerTest"), 0) << err.str();
    struct Case {
        std::string line;
        std::string found;  // empty: the line holds
    };
    // The cases run in order in one scene and build on each other: the message is hidden until its
    // button is tapped, and the panel is switched off so that "Shared" means the visible label on
    // the canvas. A plain text check needs the whole text, the "starts" form only its beginning.
    // Numbers hold within a ten-thousandth: with a fill of 0.25, 0.2501 passes and 0.2502 fails;
    // with a time scale of 1, 1.00009 passes and 1.0002 fails.
    const std::vector<Case> cases = {
        {"expect-visible Message", "hidden"},
        // A hidden label's text is read all the same; a mismatch names the hidden parent.
        {"expect-text Message \"Hello there\"", ""},
        {"expect-text-starts Message Hello", ""},
        {"expect-text Message Hi", "hidden, text \"Hello there\""},
        {"tap ShowMessageButton", ""},
        {"expect-hidden Message", "shown"},
        {"expect-text Message Hello", "shown \"Hello there\""},
        {"expect-text-starts Message \"Hello t\"", ""},
        {"expect-text-starts Message there", "shown \"Hello there\""},
        {"expect-interactable LockedButton", "not interactable"},
        {"expect-not-interactable ShowMessageButton", "interactable"},
        {"expect-fill ProgressBar 0.2501", ""},
        {"expect-fill ProgressBar 0.2502", "fill 0.25"},
        {"type NameField \"two\\nlines\"", ""},
        {"expect-text NameField x", "shown \"two\\nlines\""},
        {"toggle PanelToggle off", ""},
        {"expect-hidden DetailPanel", ""},
        {"expect-text Shared \"inside the panel\"", "shown \"on the canvas\""},
        {"toggle PanelToggle on", ""},
        {"expect-scene MainMenu", "scene \"RunnerTest\""},
        {"expect-time-scale 0", "time scale 1"},
        {"expect-time-scale 1.00009", ""},
        {"expect-time-scale 1.0002", "time scale 1"},
        {"set-pref Ratio float 0.25", ""},
        {"expect-pref Ratio int 0", "float 0.25"},
        {"set-pref Name string \"A \\\"B\\\"\"", ""},
        {"expect-pref Name string A", "string \"A \\\"B\\\"\""},
        {"expect-no-pref Name", "string \"A \\\"B\\\"\""},
        {"expect-log \"Scene loaded: RunnerTest\"", ""},
        {"expect-no-log \"Scene loaded\"", "logged \"Scene loaded: RunnerTest\""},
    };
    for (const Case& c : cases)
        ExpectOutcome(c.line, c.found);
    // The last toggle in the list was "on", so the panel must be active again; the object is asked
    // directly, not through a script line.
    EXPECT_TRUE(Object("DetailPanel").activeSelf()) << "the toggle is bound to the panel";
}

TEST_F(ScenarioRunnerFixture, HiddenWidgetsCannotBeUsed) {
    ASSERT_EQ(Run("load-scene RunnerTest"), 0) << err.str();
    // The widgets are hidden from outside the script, in the same live scene that the next lines
    // use.
    Object("NameField").SetActive(false);
    Object("PanelToggle").SetActive(false);
    EXPECT_EQ(Run("type NameField Ann"), 1);
    EXPECT_EQ(Run("toggle PanelToggle on"), 1);
    Object("ShowMessageButton").SetActive(false);
    EXPECT_EQ(Run("tap ShowMessageButton"), 1);
    EXPECT_EQ(out.str(),
              "FAIL test.scn:1: type NameField Ann -- hidden\n"
              "FAIL test.scn:1: toggle PanelToggle on -- hidden\n"
              "FAIL test.scn:1: tap ShowMessageButton -- hidden\n");
    EXPECT_EQ(Run("expect-hidden Message"), 0) << "the hidden button was not pressed";
}

// Floats are kept in single precision: a value the game computed is rarely the float nearest
// to the decimal a script writes, so floats compare within a ten-thousandth (one part in a
// million for large values). The type must match in every case.
TEST_F(ScenarioRunnerFixture, ExpectPrefComparesTypeAndFloatsWithinATenThousandth) {
    const float o = 0.8f;
    // Traced with decimals: 0.8 * 0.4 is 0.32, less 0.8 is -0.48, times 0.1 is -0.048, which
    // leaves 0.752. Single precision rounds along the way and ends slightly above it.
    store.SetFloat("Dipped", o + (o * (o * 0.5f) - o) * 0.1f);  // 0.752000034
    float tenth = 0.0f;
    // 0.1 has no exact float, so the error of each addition adds up and the sum misses 1.
    for (int i = 0; i < 10; ++i)
        tenth += 0.1f;
    store.SetFloat("Sum", tenth);  // 1.00000012
    store.SetFloat("Half", 0.5f);
    // The nearest float is 123456.703125, already about 0.003 from the decimal. That is more than
    // a ten-thousandth, so large values need the relative margin.
    store.SetFloat("Big", 123456.7f);
    store.SetInt("Count", 1);
    store.SetString("Word", "1");
    struct Case {
        std::string line;
        std::string found;  // empty: the line holds
    };
    // For 0.5 the margin is 0.0001, so 0.50009 holds and 0.5002 does not. For 123456.7 a millionth
    // is about 0.12, so 123456.9, which is 0.2 away, fails. The type is not converted: an int 1 is
    // neither float 1 nor string "1", and a missing key does not count as 0.
    const std::vector<Case> cases = {
        {"expect-pref Dipped float 0.752", ""},
        {"expect-pref Sum float 1", ""},
        {"expect-pref Half float 0.5", ""},
        {"expect-pref Half float 0.50009", ""},
        {"expect-pref Half float 0.49991", ""},
        {"expect-pref Half float 0.5002", "float 0.5"},
        {"expect-pref Big float 123456.7", ""},
        {"expect-pref Big float 123456.9", "float 123456.7"},
        {"expect-pref Count float 1", "int 1"},
        {"expect-pref Half int 0", "float 0.5"},
        {"expect-pref Word int 1", "string \"1\""},
        {"expect-pref Count string 1", "int 1"},
        {"expect-pref Count int 1", ""},
        {"expect-pref Absent float 0", "no key"},
    };
    for (const Case& c : cases)
        ExpectOutcome(c.line, c.found);
}

TEST_F(ScenarioRunnerFixture, WaitRunsRoundedSixtiethsOfASecond) {
    ASSERT_EQ(Run("load-scene RunnerTest"), 0) << err.str();
    // Seconds are multiplied by 60 and rounded: 0.01 gives 0.6 and so one frame, 0.008 gives 0.48
    // and so none. The count given to frames is taken as it is.
    const std::vector<std::pair<std::string, long long>> cases = {
        {"wait 0.5", 30}, {"wait 0.01", 1}, {"wait 0.008", 0}, {"wait 2", 120}, {"frames 7", 7}};
    for (const auto& [line, frames] : cases) {
        // Both clocks are read before each line and compared by difference, because the scene has
        // already run for the earlier cases.
        const long long before = world().clock().frameCount;
        const double realBefore = world().clock().realTime;
        ASSERT_EQ(Run(line), 0) << line;
        EXPECT_EQ(world().clock().frameCount - before, frames) << line;
        // The time passed follows from the frames, not from the seconds asked for: "wait 0.01"
        // moves the clock by a full sixtieth, about 0.0167 s.
        EXPECT_NEAR(world().clock().realTime - realBefore, frames / 60.0, 1e-4) << line;
    }
}

TEST_F(ScenarioRunnerFixture, VerbosePrintsEachLineAsItRuns) {
    const std::string text = "load-scene RunnerTest\n# quiet\nexpect-hidden Message\n";
    ASSERT_EQ(runner.Run(ScenarioScript::FromText(text), "v.scn", true), 0);
    // The comment line is not printed but still counts, so the second line shown is number 3. The
    // prefix is the script name handed to Run.
    EXPECT_EQ(out.str(), "v.scn:1: load-scene RunnerTest\nv.scn:3: expect-hidden Message\n");
}

// ---------------------------------------------------------------------------------------
// Runs and relaunches

class ScenarioRelaunchTest : public ScenarioRunnerFixture {
protected:
    // A build whose first scene is the runner's test scene.
    void SetUp() override {
        // One folder per test and process: tests may run side by side.
        dir = fs::path(::testing::TempDir()) /
              ("runner_data_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process of the same number could hold scenes this test did
        // not write.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        // The scene is copied, so tests can add broken scenes or replace the build list without
        // touching the real data folder.
        fs::copy_file(fs::path(DEALER_DATA_DIR) / "scenes" / "RunnerTest.json",
                      dir / "scenes" / "RunnerTest.json");
        std::ofstream(dir / "build.json") << R"({"scenes": ["RunnerTest"]})";
        // The fixture's runner already exists when SetUp runs, so the folder changes under a live
        // runner; it has to be in place before the first script line.
        eng::ResourceLibrary::SetDataDir(dir.string());
    }
    void TearDown() override {
        // The static folder setting is put back before the files are deleted, so it never names a
        // folder that is gone.
        eng::ResourceLibrary::SetDataDir("");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(ScenarioRelaunchTest, RelaunchStartsAFreshRunOnTheSameStore) {
    // This leaves one trace of each kind behind: a stored value, a changed widget and, just below,
    // a log line. The relaunch must keep the first and drop the other two.
    ASSERT_EQ(Run("set-pref Kept int 7\nboot\nexpect-scene RunnerTest\ntap ShowMessageButton\n"
                  "expect-visible Message"),
              0)
        << out.str() << err.str();
    eng::Log::Info("written before the relaunch");
    ASSERT_EQ(Run("expect-log \"before the relaunch\""), 0);

    // The script boots nothing after the relaunch, so the scene line in the log shows that the
    // relaunch starts the first scene itself.
    ASSERT_EQ(Run("relaunch\nexpect-hidden Message\nexpect-pref Kept int 7\n"
                  "expect-no-log \"before the relaunch\"\nexpect-log \"Scene loaded: RunnerTest\""),
              0)
        << out.str() << err.str();
}

// A script saved on Windows: a byte-order mark and CR LF line ends. The FAIL line shows the
// line without its CR.
TEST_F(ScenarioRelaunchTest, AScriptWithWindowsLineEndsAndAByteOrderMarkRuns) {
    const fs::path file = dir / "windows.scn";
    // Binary mode writes the carriage returns unchanged on every platform. If the mark were not
    // dropped, it would stick to the first word and make load-scene an unknown command.
    std::ofstream(file, std::ios::binary)
        << "\xEF\xBB\xBF"
           "load-scene RunnerTest\r\n# a note\r\n\r\ntap ShowMessageButton\r\n"
           "expect-text Message \"Hello there\"\r\nexpect-text Message \"Goodbye\"\r\n";
    const Outcome o = RunFile(file.string());
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_EQ(o.out, "FAIL " + file.string() +
                         ":6: expect-text Message \"Goodbye\" -- shown \"Hello there\"\n");
}

// A scene document that cannot be read stops the run (exit 2) with the document's own
// message, whether the script or the game loads it.
TEST_F(ScenarioRelaunchTest, ABrokenSceneDocumentCannotRunAndSaysWhereItIsBroken) {
    const std::string malformed = "{\"objects\": [ {\"name\": \"A\", }\n";
    std::ofstream(dir / "scenes" / "Malformed.json") << malformed;
    std::ofstream(dir / "scenes" / "Unknown.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})";
    std::ofstream(dir / "scenes" / "Logo.json")
        << R"({"objects": [{"name": "Logo", "components": [{"type": "SplashLogoScenee"}]}]})";
    std::ofstream(dir / "scenes" / "Splash.json") << malformed;
    // Replaces the build list from SetUp, so that boot starts with the logo scene written above.
    std::ofstream(dir / "build.json") << R"({"scenes": ["Logo", "Splash"]})";
    struct Case {
        std::string script;
        std::string line;                // "<number>: <text>" of the line that stopped
        std::vector<std::string> finds;  // parts of the document's message
    };
    const std::vector<Case> cases = {
        {"load-scene Malformed\n", "1: load-scene Malformed", {"Malformed.json", "line 1, column"}},
        {"load-scene Unknown\n",
         "1: load-scene Unknown",
         {"Unknown.json", "/objects/0/components/0", "unknown component type 'NoSuchType'"}},
        // The logo scene loads "Splash" after 7 s.
        {"boot\nwait 8\nexpect-scene Splash\n", "2: wait 8", {"Splash.json", "line 1, column"}},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "broken.scn";
        std::ofstream(file) << c.script;
        const Outcome o = RunFile(file.string());
        EXPECT_EQ(o.code, 2) << c.script;
        EXPECT_EQ(o.out, "") << c.script;
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // beginning of the message; the document's own text follows it.
        EXPECT_EQ(o.err.rfind("ERROR " + file.string() + ":" + c.line + " -- ", 0), 0u)
            << c.script << o.err;
        for (const std::string& part : c.finds)
            EXPECT_NE(o.err.find(part), std::string::npos) << part << " in " << o.err;
    }
}

TEST_F(ScenarioRelaunchTest, SmokeRunBootsOrStartsTheGivenSceneAndRunsFrames) {
    std::ostringstream out2, err2;
    // One options object serves all three runs: the first names no scene and boots the build's
    // first one, and the later two keep the five frames and change only the scene.
    HeadlessOptions options;
    options.frames = 5;
    EXPECT_EQ(RunHeadless(options, out2, err2), 0) << err2.str();
    options.scene = "RunnerTest";
    EXPECT_EQ(RunHeadless(options, out2, err2), 0) << err2.str();
    options.scene = "Nowhere";
    EXPECT_EQ(RunHeadless(options, out2, err2), 2);
    EXPECT_NE(err2.str().find("no scene named \"Nowhere\""), std::string::npos) << err2.str();
}

// ---------------------------------------------------------------------------------------
// Moving the player's body

TEST_F(ScenarioRunnerFixture, MoveToPutsTheBodyInsideTheTriggerAndMoveAwayOutsideEveryOne) {
    ASSERT_EQ(Run("load-scene RunnerTest"), 0) << err.str();
    // Both pointers are used across several runs below, which holds because none of them loads a
    // scene or relaunches.
    const auto* body = Object("Walker").GetComponent<eng::Collider>();
    const auto* zone = Object("TestZoneVolume").GetComponent<eng::Collider>();
    ASSERT_TRUE(body && zone);

    ASSERT_EQ(Run("move-to TestZone"), 0) << err.str();
    EXPECT_FALSE(world().physics().InContact(*zone, *body)) << "reported by the next step only";
    // Contacts are worked out by the physics step, so moving the body changes nothing in them
    // until one frame has run.
    ASSERT_EQ(Run("frames 1"), 0);
    EXPECT_TRUE(world().physics().InContact(*zone, *body));
    // The script names TestZone, but the trigger sits on its child TestZoneVolume, so the body
    // must land at the child's centre.
    EXPECT_EQ(Object("Walker").position(), zone->Centre()) << "the volume of the child";
    // expect-near measures from the object's position: the zone's centre is (21, 10).
    EXPECT_EQ(Run("expect-near Walker 21 12 2"), 0) << out.str() << err.str();
    // From (21, 10) to (21, 12) is exactly 2 m: a distance of 2 still holds, 1.9 fails, and a
    // negative distance cannot run at all.
    EXPECT_EQ(Run("expect-near Walker 21 12 1.9"), 1);
    EXPECT_NE(out.str().find("-- at (21, 10), 2 m away"), std::string::npos) << out.str();
    EXPECT_EQ(Run("expect-near Walker 0 0 -1"), 2);
    EXPECT_EQ(Run("expect-look 0 0"), 2) << "the test scene has no character camera";

    ASSERT_EQ(Run("move-away\nframes 1"), 0) << err.str();
    EXPECT_FALSE(world().physics().InContact(*zone, *body));
    // InContact tells what the last step reported, Overlaps compares the shapes as they stand now;
    // the body must be clear by both.
    EXPECT_FALSE(zone->Overlaps(*body));
    EXPECT_LT(Distance(Object("Walker").position(), zone->Centre()), 8.0f)
        << "the nearest free place";

    EXPECT_EQ(Run("move-to ProgressBar"), 2);
    EXPECT_NE(err.str().find("ProgressBar has no trigger volume"), std::string::npos);
}

// On the real gameplay scene: every car can be walked up to so that it, and no other vehicle,
// is the one in reach, outside every trigger; and the runner can drive.
TEST_F(ScenarioRunnerFixture, MoveToCarMakesThatCarTheOnlyOneInReach) {
    ASSERT_EQ(Run("load-scene GamePlay"), 0) << err.str();
    auto* manager = world().FindObjectOfType<VehicleEnterExitManager>();
    ASSERT_NE(manager, nullptr);
    eng::GameObject* character = manager->character.get();
    ASSERT_NE(character, nullptr);
    for (int i = 0; i < 32; ++i) {
        // The frame after the move lets the manager choose its target again; without it the answer
        // could still be the previous car.
        ASSERT_EQ(Run("move-to car:" + std::to_string(i) + "\nframes 1"), 0) << err.str();
        VehicleController* target = manager->TargetVehicle();
        ASSERT_NE(target, nullptr) << "car " << i;
        const Car* car = target->gameObject().GetComponent<Car>();
        ASSERT_NE(car, nullptr) << "car " << i;
        EXPECT_EQ(car->carIndex, i);
        for (const eng::Collider* c : world().FindObjectsOfType<eng::Collider>()) {
            if (c->isTrigger) {
                // Only the character's position is tested against each trigger, not the whole
                // outline of its body.
                EXPECT_FALSE(c->Contains(character->position())) << "car " << i;
            }
        }
    }
    ASSERT_EQ(Run("move-away\nframes 1"), 0) << err.str();
    // Starting from the last car in reach, this shows that moving away also clears the target.
    EXPECT_EQ(manager->TargetVehicle(), nullptr);
}

TEST_F(ScenarioRunnerFixture, CarCommandsFollowACarFromSaleToTheRoad) {
    // The price comes before load-scene because it takes effect when the car is created. Tapping
    // the enter button at a car for sale opens its details and does not seat the character, which
    // the cases below rely on.
    ASSERT_EQ(Run("set-car-price 0 100\nload-scene GamePlay\nexpect-car 0 for-sale\n"
                  "expect-marker 0 on\nexpect-driving no\nmove-to car:0\nframes 1\n"
                  "tap CarEnterButton\nexpect-visible CarDetailPanel\n"
                  "expect-text CashValue 100\nexpect-text CarName \"{car:0}\""),
              0)
        << out.str() << err.str();
    struct Case {
        std::string line;
        std::string found;
    };
    // Each line is meant to fail and only reports the present state, so the car is still for sale
    // and the character on foot afterwards.
    const std::vector<Case> cases = {
        {"expect-car 0 parked", "for-sale"},
        {"expect-car 0 removed", "for-sale"},
        {"expect-marker 0 off", "on"},
        {"expect-driving yes", "on foot"},
        // The game left the character on foot: a failure of the game, not of the script.
        {"vehicle-speed 20", "on foot"},
    };
    for (const Case& c : cases)
        ExpectOutcome(c.line, c.found);

    Car* car = nullptr;
    for (Car* c : world().FindObjectsOfType<Car>())
        car = c->carIndex == 0 ? c : car;
    ASSERT_NE(car, nullptr);
    auto* vehicle = car->gameObject().GetComponent<VehicleController>();
    // Seats the character directly, without buying the car, so the driving commands can be tested
    // apart from the sale.
    world().FindObjectOfType<VehicleEnterExitManager>()->EnterVehicle(*vehicle);
    // Thirty frames are half a second of driving, enough for the car to leave its place and count
    // as elsewhere.
    ASSERT_EQ(Run("frames 1\nexpect-driving yes\nvehicle-speed 40\nframes 30\n"
                  "expect-car 0 elsewhere"),
              0)
        << out.str() << err.str();
    EXPECT_GT(vehicle->Speed(), 0.0f);

    // While driving, the vehicle carries the character.
    ASSERT_EQ(Run("vehicle-speed 0\nmove-to car:1\nframes 1"), 0) << err.str();
    const Car* other = nullptr;
    for (Car* c : world().FindObjectsOfType<Car>())
        other = c->carIndex == 1 ? c : other;
    ASSERT_NE(other, nullptr);
    // The positions of the two cars are compared, not that of the character: the move must have
    // taken car 0 along, to within reach of car 1.
    EXPECT_LT(Distance(car->gameObject().position(), other->gameObject().position()),
              world().FindObjectOfType<VehicleEnterExitManager>()->reachDistance);
}
