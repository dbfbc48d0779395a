// Where the window puts a short note ("Could not open the web page: ..."): over none of the
// controls shown and no banner, on the menu and over the rewarded promotion alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "TestFiles.h"
#include "app/render/LabelPlacer.h"
#include "app/render/Renderer.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/UiSystem.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* script;
    int width, height;
};

}  // namespace

// Each case builds its own store, streams and runner, so nothing saved in one case reaches the
// next. A failed ASSERT ends the whole test and leaves the later cases unrun.
TEST(NotePlacement, ANoteCoversNoControlAndNoBanner) {
    for (const Case c :
         {Case{"banners_menu_tip", 1280, 720}, Case{"banners_menu_tip", 480, 640},
          Case{"banners_exit_question", 800, 600}, Case{"banners_rewarded_promotion", 1280, 720},
          Case{"banners_rewarded_promotion", 480, 640}}) {
        eng::MemoryPreferenceStore store;
        std::ostringstream out, err;
        auto runner = std::make_unique<ScenarioRunner>(store, out, err);
        runner->SetScreenSize(c.width, c.height);
        const std::string script =
            ReadFile(fs::path(DEALER_SCENARIO_DIR) / (std::string(c.script) + ".scn"));
        ASSERT_EQ(runner->Run(ScenarioScript::FromText(script), "s.scn", false), 0) << out.str();
        const eng::World& world = runner->session().world();
        const eng::Vec2 screen{static_cast<float>(c.width), static_cast<float>(c.height)};
        // The size asked for is 420 by 30. On the 480-wide cases that leaves just 60 pixels beside
        // it, so the note can hardly avoid a control by sitting further left or right.
        const eng::Rect plate = Renderer::NotePlate(world, screen, {420.0f, 30.0f});
        EXPECT_GE(plate.y, 0.0f);
        EXPECT_LE(plate.y + plate.h, screen.y);
        int controls = 0;
        // The cast keeps buttons and classes derived from them; other widgets, such as plain
        // labels, may lie under the note.
        for (const eng::Widget* w : eng::UiSystem::DrawOrder(world)) {
            if (!dynamic_cast<const eng::Button*>(w))
                continue;
            ++controls;
            EXPECT_FALSE(LabelPlacer::Overlap(plate, w->ScreenRect()))
                << c.script << " " << c.width << "x" << c.height << ": over "
                << w->gameObject().name();
        }
        // Without this floor the loop above would also pass on a screen with no buttons, where
        // there is nothing to overlap.
        EXPECT_GE(controls, 3) << c.script;
        for (const eng::Rect& banner : eng::GuiPass::OpaqueRects(world))
            EXPECT_FALSE(LabelPlacer::Overlap(plate, banner)) << c.script << ": over a banner";
        // The runner writes to the streams declared before it, so it has to end first. The world
        // reference came from its session and must not be used after this.
        runner.reset();
    }
}
