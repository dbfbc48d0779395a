/*
 * Checks in which order the widgets of several canvases are drawn and which of them a point on the
 * screen hits. The fixture builds a new world for each test with two panels over the same area, so
 * the order of the canvases alone decides the result. A test that changes the tree asks for the
 * order again, since the returned list does not follow later changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiSystem.h"

namespace {

eng::Panel* FullScreenPanel(eng::World& world, eng::GameObject* canvas, const char* name) {
    auto* panel = world.CreateObject(name, canvas)->AddComponent<eng::Panel>();
    // Anchors from 0 to 1 with no size of their own stretch the panel over its parent, so the test
    // point lies in each panel.
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    panel->size = {0, 0};
    return panel;
}

// A game canvas at the root and an overlay canvas on a child of an object without an
// interface of its own (as the advertisement controller carries its panels).
class UiSystemTest : public testing::Test {
protected:
    void SetUp() override {
        world.SetScreenSize({1920, 1080});
        eng::GameObject* game = world.CreateObject("GameCanvas");
        game->AddComponent<eng::Canvas>();
        gamePanel = FullScreenPanel(world, game, "GamePanel");
        holder = world.CreateObject("Controller");
        eng::GameObject* overlay = world.CreateObject("OverlayCanvas", holder);
        overlay->AddComponent<eng::Canvas>()->sortOrder = 800;
        overlayPanel = FullScreenPanel(world, overlay, "OverlayPanel");
    }
    eng::World world;
    eng::GameObject* holder = nullptr;
    eng::Panel* gamePanel = nullptr;
    eng::Panel* overlayPanel = nullptr;
};

}  // namespace

TEST_F(UiSystemTest, ACanvasBelowAnObjectWithoutInterfaceIsDrawnByItsSortOrder) {
    const std::vector<eng::Widget*> order = eng::UiSystem::DrawOrder(world);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], gamePanel);
    EXPECT_EQ(order[1], overlayPanel);
    EXPECT_EQ(eng::UiSystem::HitTest(world, {10, 10}), overlayPanel);
}

TEST_F(UiSystemTest, ACanvasInsideAHiddenObjectOrInsideAnotherCanvasIsNotATreeOfItsOwn) {
    eng::GameObject* inner = world.CreateObject("InnerCanvas", &gamePanel->gameObject());
    inner->AddComponent<eng::Canvas>()->sortOrder = 900;
    FullScreenPanel(world, inner, "InnerPanel");
    std::vector<eng::Widget*> order = eng::UiSystem::DrawOrder(world);
    EXPECT_EQ(order.size(), 3u) << "the inner panel once, with its outer canvas";
    // The inner canvas asks for 900, above the overlay's 800, yet the overlay stays last: a nested
    // canvas keeps to its outer canvas's place.
    EXPECT_EQ(order.back(), overlayPanel);
    // The parent is switched off, not the canvas, so looking at the canvas's own flag would not be
    // enough.
    holder->SetActive(false);
    order = eng::UiSystem::DrawOrder(world);
    EXPECT_EQ(std::count(order.begin(), order.end(), overlayPanel), 0);
    EXPECT_EQ(eng::UiSystem::HitTest(world, {10, 10})->gameObject().name(), "InnerPanel");
}
