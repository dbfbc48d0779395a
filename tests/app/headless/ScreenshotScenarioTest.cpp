/*
 * Plays short scenario scripts in the gameplay scene at two window sizes and checks what ends up
 * on screen. A script sets the wallet, loads the scene and walks to a screen. The runner's exit
 * status tells whether its expectations held, and the PNG it wrote is read back and judged by size
 * and colours. The label test instead draws the runner's world into a frame of its own, because it
 * needs the label boxes as well as the pixels. Within a test one runner, with its store and output
 * streams, serves all scripts, so a later script can carry on from where the earlier one stopped.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/headless/PngFile.h"
#include "app/headless/SoftwareFrame.h"
#include "app/render/LabelPlacer.h"
#include "app/render/WorldLabels.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

namespace fs = std::filesystem;

namespace {

// Test parameter in pixels, used both to set the runner's window and as the size the PNG must
// have.
struct Size {
    int width;
    int height;
};

// Gives the suffix of the test's name, such as 1280x720. GoogleTest wants letters, digits and
// underscores there, and no two parameters with the same suffix.
std::string Name(const testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The scenes a new player meets, each a script that ends on the screen to look at; every
// named widget must be on screen there.
const std::map<std::string, std::string>& Screens() {
    // Built on the first call and kept. The map is walked in key order, so car_panel comes first
    // and travel_panel last, whatever the order written here.
    static const std::map<std::string, std::string> screens{
        {"town",
         "tap ObjectivePanelClose\nframes 2\n"
         "expect-on-screen Wallet\nexpect-on-screen RewardStoreButton\n"
         "expect-on-screen PauseButton\nexpect-on-screen PlayerCharacter\n"},
        {"car_panel",
         "tap ObjectivePanelClose\nmove-to car:2\nframes 1\ntap CarEnterButton\nframes 1\n"
         "expect-on-screen CarDetailPanel\nexpect-on-screen CarName\n"
         "expect-on-screen CloseCarDetailPanel\nexpect-on-screen BuyButton\n"
         "expect-on-screen NegotiateButton\nexpect-on-screen Wallet\n"},
        {"negotiation_warning",
         // The objective left open: the warning still shows above every panel.
         "move-to car:2\nframes 1\ntap CarEnterButton\ntap NegotiateButton\n"
         "type OfferPriceInputField 999999\ntap OfferPriceButton\nframes 1\n"
         "expect-text NegotiationPriceExeededWarning \"Your offer Cannot Acceed or Match Price "
         "of Car\"\n"
         "expect-on-screen NegotiationPriceExeededWarning\nexpect-on-screen OfferPriceInputField\n"
         "expect-on-screen OfferPriceButton\nexpect-on-screen LeaveNegotiationPanel\n"},
        {"office_question",
         "tap ObjectivePanelClose\nmove-to car:0\nframes 1\ntap CarEnterButton\n"
         "tap BuyButton\ntap CarPurchasedPanelClose\ntap DriveButton\nmove-to OfficeZone\n"
         "frames 1\n"
         "expect-on-screen ConfrirmationPanel\nexpect-on-screen ConfrirmationText\n"
         "expect-on-screen Yes_I_Want_to_Sell\nexpect-on-screen No_I_Want_To_Keep_This_Car\n"},
        {"travel_panel",
         "tap ObjectivePanelClose\nmove-to busStops[0]\nframes 1\n"
         "expect-on-screen TravelingOptionsPanel\nexpect-on-screen LocationDetails\n"
         "expect-on-screen TravelDestinationButtons[0]\n"
         "expect-on-screen TravelDestinationButtons[6]\n"
         "expect-on-screen TravelingFareAndWarning\n"
         "expect-on-screen CloseTravelingOptionsPanel\n"},
        {"reward_store",
         "tap ObjectivePanelClose\ntap RewardStoreButton\nframes 1\n"
         "expect-on-screen RewardAdsStore\nexpect-on-screen RewardButtons[0]\n"
         "expect-on-screen RewardButtons[4]\nexpect-on-screen CloseRewardAdsStore\n"},
    };
    return screens;
}

// Screenshots of the gameplay scene at one window size, written to a folder of the test's.
class ScreenshotScenarioTest : public testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        // Process id and width keep test processes that run side by side out of each other's
        // folders, for instance dealer-screens-4242-1280 and dealer-screens-4242-480.
        folder_ = fs::path(testing::TempDir()) / ("dealer-screens-" + std::to_string(::getpid()) +
                                                  "-" + std::to_string(GetParam().width));
        fs::create_directories(folder_);
        // Set before the first script, so the scene is loaded at the size under test.
        runner_.SetScreenSize(GetParam().width, GetParam().height);
    }
    // Runs after a failed test too, so the pictures of a failure do not stay on disk.
    void TearDown() override { fs::remove_all(folder_); }

    // Returns 0 when the script passed, 1 when an expectation failed and 2 when the script could
    // not be carried out. The runner stays alive between calls: a script without load-scene goes
    // on in the scene left by the one before.
    int Run(const std::string& text) {
        return runner_.Run(ScenarioScript::FromText(text), "screens.scn", false);
    }
    // The preference comes first so that the wallet's value is in the store when the scene loads.
    // It ends with a line break because callers append their steps directly.
    std::string Start() const { return "set-pref MyWallet int 50000\nload-scene GamePlay\n"; }
    fs::path Png(const std::string& name) const { return folder_ / (name + ".png"); }

    fs::path folder_;
    // The store and the streams are declared before the runner because it is constructed from
    // them, and members are destroyed in reverse order. The streams are not cleared between runs,
    // so a failure message also holds the output of earlier scripts in the same test.
    eng::MemoryPreferenceStore store_;
    std::ostringstream out_, err_;
    ScenarioRunner runner_{store_, out_, err_};
};

// A picture that shows something: the window's size, many colours, and no colour over most
// of it (a blank or one-colour frame fails).
void ExpectAPicture(const fs::path& file, Size size) {
    std::string error;
    const std::optional<PngImage> png = PngFile::Read(file.string(), &error);
    // A fatal failure leaves only this function; the loop in the calling test goes on to the next
    // screen.
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, size.width);
    EXPECT_EQ(png->height, size.height);
    // Counts the pixels of each colour, packed as red, green, blue: (1, 2, 3) becomes 0x010203. A
    // fourth channel, if the image has one, is stepped over and ignored.
    std::map<unsigned, size_t> colours;
    const size_t n = static_cast<size_t>(png->width) * png->height;
    for (size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &png->pixels[i * png->channels];
        ++colours[(p[0] << 16) | (p[1] << 8) | p[2]];
    }
    size_t most = 0;
    for (const auto& [colour, count] : colours)
        most = std::max(most, count);
    EXPECT_GT(colours.size(), 50u) << file;
    // At 1280x720 there are 921600 pixels, so the commonest colour must cover fewer than 552960 of
    // them.
    EXPECT_LT(most, n * 6 / 10) << file << ": one colour covers most of the picture";
}

}  // namespace

TEST_P(ScreenshotScenarioTest, EachScreenShowsItsWidgetsInsideTheWindow) {
    for (const auto& [name, steps] : Screens()) {
        const std::string script = Start() + steps + "screenshot \"" + Png(name).string() + "\"\n";
        // The first script that fails ends the test, so the screens after it in the map are not
        // tried.
        ASSERT_EQ(Run(script), 0) << name << ":\n" << out_.str() << err_.str();
        ExpectAPicture(Png(name), GetParam());
    }
}

TEST_P(ScreenshotScenarioTest, ThePictureIsTheFrameAsTheWindowDrawsIt) {
    ASSERT_EQ(Run(Start() + "tap PauseButton\nframes 1\nscreenshot \"" + Png("pause").string() +
                  "\"\nexpect-on-screen ResumeButton"),
              0)
        << out_.str() << err_.str();
    ExpectAPicture(Png("pause"), GetParam());
    // Under the pause panel's buttons the town is covered.
    EXPECT_EQ(Run("expect-on-screen Wallet"), 0) << out_.str();
    // Both steps act on the paused scene left by the first run. Resuming hides the button, so the
    // expectation has to fail with status 1, and the output must give being hidden as the reason.
    EXPECT_EQ(Run("tap ResumeButton\nexpect-on-screen ResumeButton"), 1);
    EXPECT_NE(out_.str().find("hidden"), std::string::npos) << out_.str();
}

TEST_P(ScreenshotScenarioTest, TheTownsLabelsNeverOverlapAndStayReadable) {
    // Pairs with TTF_Quit at the end. The frame is a local of the loop body, so it is destroyed
    // before the library shuts down.
    ASSERT_EQ(TTF_Init(), 0);
    for (const char* place : {"car:2", "busStops[0]", "OfficeZone", "car:17"}) {
        ASSERT_EQ(
            Run(Start() + "tap ObjectivePanelClose\nmove-to " + std::string(place) + "\nframes 2"),
            0)
            << out_.str() << err_.str();
        std::string error;
        std::unique_ptr<SoftwareFrame> frame =
            SoftwareFrame::Make(GetParam().width, GetParam().height, &error);
        ASSERT_TRUE(frame) << error;
        // Drawing must come before the boxes are read, since they describe the labels placed by
        // that drawing.
        frame->Draw(runner_.session().world());
        const std::vector<eng::Rect>& boxes = frame->renderer().labelBoxes();
        // With an empty list the overlap loops below would pass without comparing anything.
        EXPECT_GE(boxes.size(), 3u) << place;
        // Clear of the interface's lines of text too (the enter prompt above all).
        for (const eng::Widget* w : eng::UiSystem::DrawOrder(runner_.session().world())) {
            // The cast gives null for widgets that are not labels; those and labels without text
            // are skipped, as they have no words to cover.
            const auto* text = dynamic_cast<const eng::Label*>(w);
            if (!text || text->text.empty())
                continue;
            for (const eng::Rect& box : boxes)
                EXPECT_FALSE(LabelPlacer::Overlap(box, w->ScreenRect()))
                    << place << ": a label over " << text->text;
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_GE(boxes[i].h, static_cast<float>(WorldLabels::kMinPixels)) << place;
            // Starting at i + 1 compares each pair once and no box with itself: three boxes give
            // 0/1, 0/2 and 1/2.
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(LabelPlacer::Overlap(boxes[i], boxes[j]))
                    << place << " " << i << "/" << j;
        }
    }
    TTF_Quit();
}

// One wide and one upright window; the three parameterised tests run once for each, six runs in
// all.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenshotScenarioTest,
                         testing::Values(Size{1280, 720}, Size{480, 640}), Name);

TEST(ScreenshotCommand, AFileThatCannotBeWrittenCannotRun) {
    eng::MemoryPreferenceStore store;
    std::ostringstream out, err;
    ScenarioRunner runner(store, out, err);
    EXPECT_EQ(runner.Run(ScenarioScript::FromText("load-scene GamePlay\n"
                                                  "screenshot /no-such-folder/x/shot.png"),
                         "s.scn", false),
              2);
    // Status 2 sets a script that could not be carried out apart from a failed expectation, and
    // the message on the error stream must name the path.
    EXPECT_NE(err.str().find("/no-such-folder/x/shot.png"), std::string::npos) << err.str();
}

TEST(ScreenshotCommand, SomethingOutsideTheWindowIsNotOnScreen) {
    eng::MemoryPreferenceStore store;
    std::ostringstream out, err;
    ScenarioRunner runner(store, out, err);
    // Car 17 stands far from the start: its shape is off screen, its marker on the edge.
    EXPECT_EQ(runner.Run(ScenarioScript::FromText("set-pref MyWallet int 50000\n"
                                                  "load-scene GamePlay\nframes 2\n"
                                                  "expect-on-screen \"Car 017\""),
                         "s.scn", false),
              1);
    // Status 1 alone would also come from a hidden widget, so the reason is checked as well.
    EXPECT_NE(out.str().find("outside the window"), std::string::npos) << out.str();
}
