/*
 * Starts the dealer program as a separate process and judges it by its exit status, its output and
 * the files it leaves. The first group of tests shares a single screenshot and compares chosen
 * pixels with fixed colours. The rest check how the program refuses to start: status 1 when it has
 * no display or no such scene, status 2 when its arguments are bad.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "DealerProcess.h"
#include "FreshDir.h"
#include "app/headless/PngFile.h"

// These run the real program, as a player or a build script would.

namespace {

namespace fs = std::filesystem;

using Outcome = DealerOutcome;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Lets GoogleTest print a mismatch as numbers; kSky, for example, shows as (42, 92, 138).
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The point must lie inside the image, as nothing is checked here. With a width of 640 and 3
// channels, (2, 1) starts at (1 * 640 + 2) * 3 = 1926.
Rgb At(const PngImage& img, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * img.width + x) * img.channels;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

// The test scene at 640 x 360 is the 1920 x 1080 layout at a third of the size. It is
// rendered once per process; a failure to render fails every test that needs it.
class RenderTestScreenshot : public testing::Test {
protected:
    void SetUp() override {
        // Declared before the image because the function that fills the image writes the reason
        // here. Both are static, so a failed run is not repeated: later tests report the same
        // reason.
        static std::string problem;
        static const std::optional<PngImage> taken = [] {
            const fs::path dir = FreshDir("screenshot_test");
            const std::string file = (dir / "shot.png").string();
            const Outcome run = RunDealer("--screenshot '" + file +
                                          "' --frames 30 --scene RenderTest --window 640x360");
            if (run.status != 0) {
                problem = "status " + std::to_string(run.status) + ": " + run.output;
                return std::optional<PngImage>();
            }
            // The pixels are in memory before the folder is removed.
            auto image = PngFile::Read(file, &problem);
            fs::remove_all(dir);
            return image;
        }();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // pointer without checking it.
        ASSERT_TRUE(taken) << problem;
        shot = &*taken;
    }

    const PngImage* shot = nullptr;
};

// Compared exactly, so the points probed below must lie in flat areas, away from smoothed edges.
const Rgb kSky{0x2a, 0x5c, 0x8a};
const Rgb kPanel{0x28, 0x30, 0x38};
const Rgb kBar{0x40, 0xc0, 0x60};
const Rgb kBox{0xd0, 0x40, 0x40};
const Rgb kButton{0x3a, 0x7b, 0xd5};

}  // namespace

TEST_F(RenderTestScreenshot, IsTheRequestedSizeAndFullOfDetail) {
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 360);
    std::set<int> colours;
    for (int y = 0; y < shot->height; ++y) {
        for (int x = 0; x < shot->width; ++x) {
            const Rgb c = At(*shot, x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    }
    // Flat shapes give a dozen; smoothed text edges give many more.
    EXPECT_GT(colours.size(), 100u);
}

TEST_F(RenderTestScreenshot, ShowsTheTownTheInterfaceAndAHalfFilledBar) {
    // Multiply by three to find a point in the full layout: (630, 340) is (1890, 1020) there.
    EXPECT_EQ(At(*shot, 630, 340), kSky);                  // camera background
    EXPECT_EQ(At(*shot, 25, 210), kPanel);                 // panel corner
    EXPECT_EQ(At(*shot, 100, 40), kBar);                   // left half of the bar
    // Together with the pixel before, this rules out both an empty bar and a full one.
    EXPECT_EQ(At(*shot, 240, 40), kPanel);                 // right half: not filled
    EXPECT_EQ(At(*shot, 440, 300), kBox);                  // inside the turned box
    EXPECT_EQ(At(*shot, 400, 230), kSky);                  // a corner it would cover if upright
    EXPECT_EQ(At(*shot, 480, 25), kButton);                // the button that can be pressed
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(At(*shot, 480, 125), (Rgb{246, 246, 248}));  // the empty text field
}

TEST_F(RenderTestScreenshot, GreysTheButtonThatCannotBePressed) {
    const Rgb on = At(*shot, 480, 25), off = At(*shot, 480, 75);
    // Distance between the strongest and the weakest channel, 0 for pure grey. For kButton it is
    // 213 - 58 = 155, so the greyed button must stay below 77.
    auto spread = [](Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    EXPECT_NE(on, off);
    EXPECT_LT(spread(off), spread(on) / 2);
}

TEST(Dealer, WithoutADisplaySaysHowToRunWithoutAWindow) {
    const fs::path dir = FreshDir("no_display_test");
    // With the variables removed SDL finds no display even on a desktop, nor a driver such as
    // dummy that would do without one.
    const Outcome run = RunDealer("--prefs '" + (dir / "prefs.sqlite").string() + "'",
                                  "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output.find("dealer: cannot open a display"), 0u) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    // The first line break must be the last character, which makes the output exactly one line.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
    // It gave up before touching the player's files.
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite"));
    EXPECT_FALSE(fs::exists(dir / "window.json"));
    fs::remove_all(dir);
}

TEST(Dealer, RefusesBadRequestsWithAReason) {
    const fs::path dir = FreshDir("bad_requests_test");
    // Added to the requests that could otherwise go as far as taking a picture, so the check at
    // the end can show that none was written.
    const std::string shot = "--screenshot '" + (dir / "x.png").string() + "'";
    struct Case {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"--window 12by4 " + shot, 2, "WIDTHxHEIGHT"},
        {"--frames -3 " + shot, 2, "--frames"},
        {"--no-such-option", 2, "no-such-option"},
        {"--data /no/such/folder " + shot, 2, "/no/such/folder"},
        {shot + " --scene NoSuchScene", 1, "NoSuchScene"},
    };
    // Malformed or unusable arguments give 2; a well-formed request for a scene that does not
    // exist gives 1. The output must also contain the part that was at fault.
    for (const Case& c : cases) {
        const Outcome run = RunDealer(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    fs::remove_all(dir);
}

TEST(Dealer, HelpExplainsEveryOption) {
    const Outcome run = RunDealer("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--headless", "--scenario", "--prefs", "--verbose", "--screenshot",
                               "--frames", "--scene", "--fullscreen", "--window", "--data"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}
