// The edge markers and their labels over the town with the standard banner up, as the window
// draws them: out of the banner's area, each label beside its dart, none over another, and
// no edge marker for a target in sight.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "TestFiles.h"
#include "app/headless/SoftwareFrame.h"
#include "app/render/LabelPlacer.h"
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

// How far a point lies from a box (0 inside it).
float DistanceTo(const eng::Rect& box, eng::Vec2 p) {
    const float dx = std::max({box.x - p.x, 0.0f, p.x - (box.x + box.w)});
    const float dy = std::max({box.y - p.y, 0.0f, p.y - (box.y + box.h)});
    return std::sqrt(dx * dx + dy * dy);
}

class EdgeMarkerLabelsTest : public testing::TestWithParam<Window> {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        runner_.SetScreenSize(GetParam().width, GetParam().height);
    }
    void TearDown() override { TTF_Quit(); }

    // The town seen from `place` with the banner up, drawn once; the first time after the
    // script that boots to the town and drives a car off.
    std::unique_ptr<SoftwareFrame> Draw(const std::string& place) {
        std::string script;
        if (!booted_)
            script = ReadFile(fs::path(DEALER_SCENARIO_DIR) / "banners_car_buttons.scn");
        booted_ = true;
        script += "\nmove-to " + place + "\nframes 2\n";
        EXPECT_EQ(runner_.Run(ScenarioScript::FromText(script), "s.scn", false), 0)
            << out_.str() << err_.str();
        std::string error;
        std::unique_ptr<SoftwareFrame> frame =
            SoftwareFrame::Make(GetParam().width, GetParam().height, &error);
        EXPECT_TRUE(frame) << error;
        if (frame)
            frame->Draw(runner_.session().world());
        return frame;
    }

    bool booted_ = false;
    eng::MemoryPreferenceStore store_;
    std::ostringstream out_, err_;
    ScenarioRunner runner_{store_, out_, err_};
};

TEST_P(EdgeMarkerLabelsTest, EachLabelBesideItsDartClearOfTheBannerAndOfEveryOtherLabel) {
    for (const char* place : {"car:17", "car:5", "car:25", "car:9"}) {
        const std::unique_ptr<SoftwareFrame> frame = Draw(place);
        ASSERT_TRUE(frame);
        const Renderer& r = frame->renderer();
        const std::vector<eng::Rect>& boxes = r.labelBoxes();
        const std::vector<std::string>& texts = r.labelTexts();
        ASSERT_EQ(boxes.size(), texts.size());
        std::vector<eng::Rect> banners = eng::GuiPass::OpaqueRects(runner_.session().world());
        if (eng::GameObject* view = runner_.session().world().Find("TestBanner"))
            banners.push_back(view->GetComponent<eng::Widget>()->ScreenRect());
        ASSERT_GE(banners.size(), 2u) << "the banner and its frame are up";
        EXPECT_FALSE(r.darts().empty()) << place;
        for (const Renderer::Dart& dart : r.darts()) {
            for (const eng::Rect& b : banners)
                EXPECT_FALSE(b.Contains(dart.at))
                    << place << ": " << dart.text << " under the banner";
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (const eng::Rect& b : banners)
                EXPECT_FALSE(LabelPlacer::Overlap(boxes[i], b)) << place << ": " << texts[i];
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(LabelPlacer::Overlap(boxes[i], boxes[j]))
                    << place << ": " << texts[i] << " / " << texts[j];
            // An edge label is drawn next to its dart, within a label's height or so.
            for (const Renderer::Dart& dart : r.darts()) {
                if (dart.text == texts[i]) {
                    EXPECT_LE(DistanceTo(boxes[i], dart.at), boxes[i].h * 1.5f + 30.0f)
                        << place << ": " << texts[i] << " far from its dart at " << dart.at.x << ","
                        << dart.at.y << ", box at " << boxes[i].x << "," << boxes[i].y << " "
                        << boxes[i].w << "x" << boxes[i].h;
                }
            }
            // A target labelled in sight gets no edge label of its own ("SELL HERE 40 m").
            for (size_t j = 0; j < boxes.size(); ++j) {
                if (j != i && texts[j].size() > texts[i].size() &&
                    texts[j].rfind(texts[i] + " ", 0) == 0 && texts[j].back() == 'm')
                    ADD_FAILURE() << place << ": " << texts[i] << " labelled twice";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EdgeMarkerLabelsTest,
                         testing::Values(Window{1280, 720}, Window{800, 600}, Window{480, 640}),
                         [](const testing::TestParamInfo<Window>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
