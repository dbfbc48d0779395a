// Which canvases the interface draws: top-level ones by sort order, including a canvas that
// sits under a plain object (the ad controller's), each widget once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiSystem.h"

namespace {

std::vector<std::string> Drawn(const eng::World& world) {
    std::vector<std::string> names;
    for (const eng::Widget* w : eng::UiSystem::DrawOrder(world))
        names.push_back(w->gameObject().name());
    return names;
}

}  // namespace

// The top-level canvases come in the order SceneCanvas (sort order left at its default), 800, 900.
// InnerCanvas has 2000, yet InnerLabel follows ScenePanel directly, because a nested canvas is
// drawn with the one above it. A nested canvas drawn a second time as a top-level one would add a
// name and fail the comparison.
TEST(UiDrawOrderTest, ACanvasUnderAPlainObjectIsDrawnByItsSortOrderAndANestedOneOnce) {
    eng::World world;
    eng::GameObject* holder = world.CreateObject("Controller");
    eng::GameObject* own = world.CreateObject("ControllerCanvas", holder);
    own->AddComponent<eng::Canvas>()->sortOrder = 800;
    world.CreateObject("CounterText", own)->AddComponent<eng::Label>();

    eng::GameObject* scene = world.CreateObject("SceneCanvas");
    scene->AddComponent<eng::Canvas>();
    world.CreateObject("ScenePanel", scene)->AddComponent<eng::Panel>();
    eng::GameObject* inner = world.CreateObject("InnerCanvas", scene);
    inner->AddComponent<eng::Canvas>()->sortOrder = 2000;  // part of its parent's drawing
    world.CreateObject("InnerLabel", inner)->AddComponent<eng::Label>();

    eng::GameObject* top = world.CreateObject("TopCanvas");
    top->AddComponent<eng::Canvas>()->sortOrder = 900;
    world.CreateObject("TopPanel", top)->AddComponent<eng::Panel>();

    EXPECT_EQ(Drawn(world),
              (std::vector<std::string>{"ScenePanel", "InnerLabel", "CounterText", "TopPanel"}));

    // ControllerCanvas stays active itself; only its parent is switched off. No step runs before
    // the next query, so DrawOrder has to judge by the hierarchy as it stands at the call.
    holder->SetActive(false);
    EXPECT_EQ(Drawn(world), (std::vector<std::string>{"ScenePanel", "InnerLabel", "TopPanel"}))
        << "a hidden holder hides its canvas";
}
