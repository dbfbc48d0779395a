#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "app/headless/PngFile.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/Widget.h"

namespace fs = std::filesystem;

namespace {

struct Window {
    int width;
    int height;
};

// The panels shown with a banner, each a script that ends on the panel (scenarios/banners_*).
const std::vector<std::string>& Scripts() {
    static const std::vector<std::string> scripts{"banners_menu_tip", "banners_exit_question",
                                                  "banners_pause", "banners_car_buttons",
                                                  "banners_rewarded_promotion"};
    return scripts;
}

// The names the script's last group of `expect-on-screen` lines checks: what is on screen at
// its end. The ad network's own views are what the controls must keep clear of.
std::vector<std::string> ControlsAtTheEnd(const std::string& script) {
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    }
    std::vector<std::string> names;
    const std::string command = "expect-on-screen ";
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->rfind("expect-", 0) != 0)
            break;
        if (it->rfind(command, 0) == 0 && it->find(" Test") == std::string::npos)
            names.push_back(it->substr(command.size()));
    }
    return names;
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return std::min(a.x + a.w, b.x + b.w) > std::max(a.x, b.x) &&
           std::min(a.y + a.h, b.y + b.h) > std::max(a.y, b.y);
}

std::string Describe(const eng::Rect& r) {
    std::ostringstream text;
    text << r.x << "," << r.y << " " << r.w << "x" << r.h;
    return text.str();
}

class BannerLayoutTest : public testing::TestWithParam<Window> {
protected:
    // Each script in a runner of its own, so that what one sets of the outside world stays
    // out of the next.
    int Run(const std::string& text) {
        runner_.reset();  // the old run ends (its statics with it) before the next begins
        store_ = std::make_unique<eng::MemoryPreferenceStore>();
        out_.str("");
        err_.str("");
        runner_ = std::make_unique<ScenarioRunner>(*store_, out_, err_);
        runner_->SetScreenSize(GetParam().width, GetParam().height);
        return runner_->Run(ScenarioScript::FromText(text), "banners.scn", false);
    }
    eng::World& world() { return runner_->session().world(); }

    // What the banners take of the screen: their "AD" frames and the network's views.
    std::vector<eng::Rect> BannerRects() {
        std::vector<eng::Rect> rects = eng::GuiPass::OpaqueRects(world());
        for (const char* view : {"TestBanner", "TestAdaptiveBanner", "TestNativeBanner"}) {
            for (eng::GameObject* o : world().FindAllByName(view)) {
                if (const auto* w = o->GetComponent<eng::Widget>(); w && o->activeInHierarchy())
                    rects.push_back(w->ScreenRect());
            }
        }
        return rects;
    }

    std::unique_ptr<eng::MemoryPreferenceStore> store_;
    std::ostringstream out_, err_;
    std::unique_ptr<ScenarioRunner> runner_;
};

// Every control at the end of each script keeps clear of every banner rectangle: not even a
// corner under it (stricter than expect-on-screen, which lets a small part be covered).
TEST_P(BannerLayoutTest, NoControlShownWithABannerLiesUnderIt) {
    for (const std::string& name : Scripts()) {
        const std::string script = ReadFile(fs::path(DEALER_SCENARIO_DIR) / (name + ".scn"));
        ASSERT_EQ(Run(script), 0) << name << ":\n" << out_.str() << err_.str();
        const std::vector<eng::Rect> banners = BannerRects();
        EXPECT_GE(banners.size(), 2u) << name << ": the banner and its frame";
        const std::vector<std::string> controls = ControlsAtTheEnd(script);
        EXPECT_GE(controls.size(), 2u) << name;
        for (const std::string& control : controls) {
            const eng::GameObject* o = world().Find(control);
            ASSERT_NE(o, nullptr) << name << ": " << control;
            const eng::Rect r = o->GetComponent<eng::Widget>()->ScreenRect();
            for (const eng::Rect& banner : banners)
                EXPECT_FALSE(Overlap(r, banner)) << name << ": " << control << " at " << Describe(r)
                                                 << " under a banner at " << Describe(banner);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerLayoutTest,
                         testing::Values(Window{1280, 720}, Window{800, 600}, Window{480, 640},
                                         Window{640, 480}, Window{1024, 768}, Window{1920, 1080},
                                         Window{1080, 1920}, Window{700, 640}, Window{640, 700},
                                         Window{480, 1000}, Window{1920, 640}),
                         [](const testing::TestParamInfo<Window>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// Pictures of the panels with their banners, as the window draws them, at the three sizes.
class BannerLayoutScreenshotTest : public BannerLayoutTest {
protected:
    void SetUp() override {
        folder_ = fs::path(testing::TempDir()) /
                  ("dealer-banners-" + std::to_string(::getpid()) + "-" +
                   std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(folder_);
    }
    fs::path folder_;
};

// A picture at the window's size whose banner colour (the test ads' yellow) covers no
// control's centre.
TEST_P(BannerLayoutScreenshotTest, ThePictureShowsTheControlsBesideTheBanner) {
    for (const std::string& name : Scripts()) {
        const std::string script = ReadFile(fs::path(DEALER_SCENARIO_DIR) / (name + ".scn"));
        const fs::path png = folder_ / (name + ".png");
        ASSERT_EQ(Run(script + "\nscreenshot \"" + png.string() + "\"\n"), 0)
            << name << ":\n"
            << out_.str() << err_.str();
        std::string error;
        const std::optional<PngImage> image = PngFile::Read(png.string(), &error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->width, GetParam().width);
        ASSERT_EQ(image->height, GetParam().height);
        auto yellow = [&](int x, int y) {
            const std::uint8_t* p =
                &image->pixels[(static_cast<size_t>(y) * image->width + x) * image->channels];
            return p[0] == 236 && p[1] == 196 && p[2] == 64;
        };
        int yellowPixels = 0;
        for (int y = 0; y < image->height; y += 4)
            for (int x = 0; x < image->width; x += 4)
                yellowPixels += yellow(x, y);
        EXPECT_GT(yellowPixels, 0) << name << ": the banner is in the picture";
        for (const std::string& control : ControlsAtTheEnd(script)) {
            const eng::Rect r = world().Find(control)->GetComponent<eng::Widget>()->ScreenRect();
            const int cx = std::clamp(static_cast<int>(r.x + r.w / 2), 0, image->width - 1);
            const int cy = std::clamp(static_cast<int>(r.y + r.h / 2), 0, image->height - 1);
            EXPECT_FALSE(yellow(cx, cy)) << name << ": " << control << " shows the banner";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerLayoutScreenshotTest,
                         testing::Values(Window{1280, 720}, Window{800, 600}, Window{480, 640}),
                         [](const testing::TestParamInfo<Window>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

namespace {

bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

// A window resized under a shown banner: within one frame its "AD" frame sits around the
// banner again, at the bottom of the new window, whichever way the window turns.
TEST(BannerFrameResize, TheFrameFollowsTheBannerInTheSameFrame) {
    eng::MemoryPreferenceStore store;
    std::ostringstream out, err;
    ScenarioRunner runner(store, out, err);
    runner.SetScreenSize(1280, 720);
    const std::string script = ReadFile(fs::path(DEALER_SCENARIO_DIR) / "banners_pause.scn");
    ASSERT_EQ(runner.Run(ScenarioScript::FromText(script), "s.scn", false), 0) << out.str();
    eng::World& world = runner.session().world();
    for (const Window window : {Window{800, 600}, Window{480, 640}, Window{1920, 1080}}) {
        runner.SetScreenSize(window.width, window.height);
        ASSERT_EQ(runner.Run(ScenarioScript::FromText("frames 1"), "s.scn", false), 0);
        const std::vector<eng::Rect> frames = eng::GuiPass::OpaqueRects(world);
        ASSERT_EQ(frames.size(), 1u) << "the native banner's frame alone";
        const eng::Rect view =
            world.Find("TestNativeBanner")->GetComponent<eng::Widget>()->ScreenRect();
        EXPECT_TRUE(Inside(view, frames[0])) << window.width << "x" << window.height << ": banner "
                                             << Describe(view) << ", frame " << Describe(frames[0]);
        EXPECT_NEAR(frames[0].y + frames[0].h, static_cast<float>(window.height), 1.0f);
        EXPECT_NEAR(frames[0].x + frames[0].w / 2, window.width / 2.0f, 1.0f);
        // The frame keeps its margin of 30 x 20 pixels around the banner.
        EXPECT_NEAR(frames[0].w - view.w, 30.0f, 2.0f);
        EXPECT_NEAR(frames[0].h - view.h, 20.0f, 2.0f);
    }
}

}  // namespace
