/*
 * Checks how ad network settings are read from JSON and what a simulated network then makes of
 * them. The first fixture writes text to a temporary file and loads it back, so a test sees either
 * the parsed settings or the message of the error raised. Values come in layers: the built-in
 * set-up, then the file's defaults, then what the file says of a single unit. The second fixture
 * builds networks from edited settings and checks that setters called later win over them.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "AdNetworkFixture.h"
#include "platform/services/adnetwork/AdNetworkSettings.h"

using namespace eng::adnet;

namespace {

class AdNetworkSettingsTest : public ::testing::Test {
protected:
    // A test that never calls Write leaves no folder behind; remove_all on a missing path does
    // nothing, so that is fine here.
    ~AdNetworkSettingsTest() override { std::filesystem::remove_all(dir_); }

    // Puts the text in a real file and returns its path. The folder is made first because ofstream
    // creates no directories, and the temporary stream closes at the end of its statement, so the
    // text is on disk before the path is handed out.
    std::string Write(const std::string& text) {
        std::filesystem::create_directories(dir_);
        const auto path = dir_ / "adnetwork.json";
        std::ofstream(path) << text;
        return path.string();
    }
    // The message of the error the file raises, or "" when it loads.
    std::string ErrorOf(const std::string& text) {
        // An exception of another type is not caught here and fails the test, so a raw parser
        // error cannot pass for a settings error.
        try {
            AdNetworkSettings::LoadFile(Write(text));
        } catch (const AdSettingsError& e) {
            return e.what();
        }
        return "";
    }

    // The process id keeps test processes running side by side out of each other's files. Within
    // one process the path stays the same, and a later Write replaces the earlier text.
    const std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("adnet-settings-" + std::to_string(::getpid()));
};

TEST_F(AdNetworkSettingsTest, TheShippedFileIsTheBuiltInSetUp) {
    const AdNetworkSettings shipped = AdNetworkSettings::LoadFile(AdNetworkSettings::DefaultPath());
    const AdNetworkSettings builtIn = AdNetworkSettings::Defaults();
    EXPECT_DOUBLE_EQ(shipped.initializationSeconds, 0.2);
    EXPECT_TRUE(shipped.fullScreenTakesFocus);
    // Equal sizes, together with the loop finding each built-in id, mean the two sets of ids are
    // the same: an extra unit in the shipped file would fail here.
    ASSERT_EQ(shipped.units.size(), builtIn.units.size());
    for (const auto& [id, unit] : builtIn.units) {
        const AdUnitSetting* s = shipped.Find(id);
        ASSERT_NE(s, nullptr) << id;
        EXPECT_EQ(s->format, unit.format) << id;
        EXPECT_TRUE(s->behaviour.fill);
        EXPECT_DOUBLE_EQ(s->behaviour.latencySeconds, 1.0);
        // The value is in millionths of the currency unit: 1234 micros are 0.001234 USD.
        EXPECT_EQ(s->behaviour.paid.valueMicros, 1234);
        EXPECT_EQ(s->behaviour.paid.currencyCode, "USD");
        EXPECT_EQ(s->behaviour.paid.precision, PrecisionType::Precise);
        EXPECT_DOUBLE_EQ(s->behaviour.rewardSeconds, 5.0);
    }
    ASSERT_EQ(shipped.adapters.count("SimulatedAdapter"), 1u);
    EXPECT_EQ(shipped.adapters.at("SimulatedAdapter").initializationState,
              AdapterStatus::State::Ready);
}

TEST_F(AdNetworkSettingsTest, DefaultsReachUnitsTheFileDoesNotNameAndUnitsOverrideThem) {
    // The file changes one thing per layer: defaults for all units, an override for the built-in
    // sim-static, and a new unit, house-rewarded, which has to give its format because no built-in
    // one supplies it.
    const AdNetworkSettings s = AdNetworkSettings::FromJson(nlohmann::json::parse(R"({
            "defaults": {"latencySeconds": 3, "paid": {"currency": "EUR"}},
            "adapters": {"MockAdapter": {"ready": false, "description": "Timeout"}},
            "units": {"sim-static": {"fill": false, "adapter": "MockAdapter"},
                      "house-rewarded": {"format": "rewarded", "reward": {"type": "gems", "amount": 5}}}
        })"),
                                                            "inline.json");
    EXPECT_DOUBLE_EQ(s.Find("sim-banner")->behaviour.latencySeconds, 3.0);
    EXPECT_EQ(s.Find("sim-banner")->behaviour.paid.currencyCode, "EUR");
    // Nested objects merge key by key: the file's "paid" gives a currency and no value, so the
    // built-in 1234 stays.
    EXPECT_EQ(s.Find("sim-banner")->behaviour.paid.valueMicros, 1234);
    EXPECT_FALSE(s.Find("sim-static")->behaviour.fill);
    EXPECT_EQ(s.Find("sim-static")->behaviour.adapterClassName, "MockAdapter");
    ASSERT_NE(s.Find("house-rewarded"), nullptr);
    EXPECT_EQ(s.Find("house-rewarded")->format, AdFormat::Rewarded);
    EXPECT_EQ(s.Find("house-rewarded")->behaviour.reward.type, "gems");
    // Adapters do not merge like units: a file that lists some replaces the built-in list, so
    // MockAdapter is the one left.
    ASSERT_EQ(s.adapters.size(), 1u);
    EXPECT_EQ(s.adapters.at("MockAdapter").initializationState, AdapterStatus::State::NotReady);
    EXPECT_EQ(s.adapters.at("MockAdapter").description, "Timeout");
}

TEST_F(AdNetworkSettingsTest, BadFilesNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        // Where the message must point: a JSON pointer for a wrong value, or a line number when
        // the text does not parse. In a pointer a slash within a key is written ~1, so unit "a/b"
        // appears as a~1b, and the top level is shown as a plain /.
        const char* place;
        const char* what;
    } cases[] = {
        {"{\n  \"units\": {\n    \"sim-banner\": {\"fill\": tru}\n  }\n}", "line 3", "syntax"},
        {R"({"unit": {}})", "/unit", "unknown key"},
        {R"({"units": {"sim-banner": {"fill": "yes"}}})", "/units/sim-banner/fill",
         "expected true or false"},
        {R"({"units": {"sim-banner": {"latencySeconds": -1}}})", "/units/sim-banner/latencySeconds",
         "0 or more"},
        {R"({"units": {"x": {"fill": true}}})", "/units/x", "needs \"format\""},
        {R"({"units": {"x": {"format": "video"}}})", "/units/x/format", "unknown format 'video'"},
        {R"({"units": {"x": {"format": "adaptive"}}})", "/units/x/format", "unknown format"},
        {R"({"defaults": {"paid": {"precision": "Exact"}}})", "/defaults/paid/precision",
         "unknown precision 'Exact'"},
        {R"({"defaults": {"paid": {"micros": 1.5}}})", "/defaults/paid/micros",
         "expected a whole number"},
        {R"({"adapters": {}})", "/adapters", "one or more adapters"},
        {R"({"adapters": {"A": {"ready": true, "colour": 1}}})", "/adapters/A/colour",
         "unknown key"},
        {R"({"units": {"a/b": {"format": "banner", "reward": {"amount": "x"}}}})",
         "/units/a~1b/reward/amount", "expected a number"},
        {R"([1, 2])", ": /:", "expected an object"},
    };
    // A text that loads by mistake gives an empty message, which fails all three searches, so no
    // separate check for a missing error is needed.
    for (const Case& c : cases) {
        const std::string message = ErrorOf(c.text);
        EXPECT_NE(message.find("adnetwork.json"), std::string::npos) << c.text << "\n" << message;
        EXPECT_NE(message.find(c.place), std::string::npos) << c.text << "\n" << message;
        EXPECT_NE(message.find(c.what), std::string::npos) << c.text << "\n" << message;
    }
}

TEST_F(AdNetworkSettingsTest, AMissingFileIsAnErrorNamingIt) {
    try {
        AdNetworkSettings::LoadFile("/no/such/dir/adnetwork.json");
        // Reached when the load raises nothing; without it a silent success would pass.
        FAIL() << "no error";
    } catch (const AdSettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/dir/adnetwork.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("cannot be opened"), std::string::npos);
    }
}

class AdNetworkSettingsInUseTest : public AdNetworkFixture {};

TEST_F(AdNetworkSettingsInUseTest, ScenarioSettersWinOverTheFileUntilChanged) {
    AdNetworkSettings s = AdNetworkSettings::Defaults();
    // The id must be one of the built-in units: operator[] on a new id would add a unit with a
    // default format instead of editing one.
    s.units["sim-static"].behaviour.fill = false;
    s.units["sim-static"].behaviour.latencySeconds = 4.0;
    eng::adnet::SimulatedAdNetwork custom(s);
    EXPECT_FALSE(custom.BehaviourFor("sim-static", AdFormat::Static)->fill);
    // The setter replaces the fill alone; the latency of 4 seconds from the settings is still
    // there two lines down.
    custom.SetFill(AdFormat::Static, true);
    EXPECT_TRUE(custom.BehaviourFor("sim-static", AdFormat::Static)->fill);
    EXPECT_DOUBLE_EQ(custom.BehaviourFor("sim-static", AdFormat::Static)->latencySeconds, 4.0);
    // A unit answers for its own format, so a static unit asked for as a banner gives an empty
    // result. A banner unit also serves adaptive requests.
    EXPECT_FALSE(custom.BehaviourFor("sim-static", AdFormat::Banner));
    EXPECT_TRUE(custom.BehaviourFor("sim-banner", AdFormat::Adaptive));
}

TEST_F(AdNetworkSettingsInUseTest, AdaptersOfTheSettingsAnswerTheInitialisation) {
    AdNetworkSettings s = AdNetworkSettings::Defaults();
    s.initializationSeconds = 1.0;
    s.adapters["SlowAdapter"] = {AdapterStatus::State::NotReady, "Timeout", 30000};
    // The fixture's network gives up the world first, so that custom is the one serving it.
    network.Detach();
    eng::adnet::SimulatedAdNetwork custom(s);
    custom.Attach(world);
    InitializationStatus status;
    custom.Initialize([&](const InitializationStatus& st) { status = st; });
    Run(0.9);
    // At 0.9 of the 1.0 seconds the callback has not run, so the map is still the empty one
    // declared above.
    EXPECT_TRUE(status.adapterStatusMap.empty());
    Run(0.1);
    // The built-in adapter and SlowAdapter. An adapter that is not ready is reported as such and
    // does not hold the answer back.
    ASSERT_EQ(status.adapterStatusMap.size(), 2u);
    EXPECT_EQ(status.adapterStatusMap["SlowAdapter"].initializationState,
              AdapterStatus::State::NotReady);
    EXPECT_EQ(status.adapterStatusMap["SlowAdapter"].description, "Timeout");
}

}  // namespace
