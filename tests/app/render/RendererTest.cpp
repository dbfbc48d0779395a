/*
 * Draws small worlds through the Renderer and reads pixels back, to pin down which camera is used,
 * in what order shapes are stacked, and how images, labels and screen markers come out. Each test
 * adds objects through the fixture's helpers, then changes a component and samples again, so a
 * change must show in the next frame without any other call. World shapes go through a camera at
 * 10 pixels to the unit, while canvas elements are placed directly in pixels and need no camera.
 */
#include <gtest/gtest.h>

#include "SurfaceRendering.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <vector>

#include "TestColors.h"
#include "app/render/FontCache.h"
#include "app/render/Renderer.h"
#include "platform/core/World.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ScreenMarker.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

// A world drawn onto a 320 x 180 memory surface by the software renderer.
class RendererTest : public SurfaceRendering {
protected:
    static constexpr int kW = 320, kH = 180;

    RendererTest() : SurfaceRendering(kW, kH) {}

    // Returns a copy of the whole surface, so a later draw cannot change a frame kept for
    // comparison. Two frames compare byte by byte, which suits text, whose exact pixels depend on
    // the font.
    std::vector<Uint8> Frame() {
        renderer->Draw(world);
        SDL_RenderPresent(sdl);
        const auto* p = static_cast<const Uint8*>(surface->pixels);
        return {p, p + surface->pitch * surface->h};
    }
    // At 10 pixels to the unit the surface shows 32 by 18 units, with the world's origin at pixel
    // (160, 90).
    eng::Camera* AddCamera(eng::Color background) {
        auto* c = world.CreateObject("Camera")->AddComponent<eng::Camera>();
        c->background = background;
        c->pixelsPerUnit = 10;
        return c;
    }
    eng::ShapeRenderer* AddBox(eng::Vec2 at, eng::Vec2 size, eng::Color color, int order) {
        eng::GameObject* o = world.CreateObject("Box");
        o->SetPosition(at);
        auto* s = o->AddComponent<eng::ShapeRenderer>();
        s->size = size;
        s->color = color;
        s->order = order;
        return s;
    }
    // Canvas units equal pixels here, so positions and sizes in the tests can be read as screen
    // coordinates.
    eng::GameObject* AddCanvas() {
        eng::GameObject* o = world.CreateObject("Canvas");
        o->AddComponent<eng::Canvas>()->referenceResolution = {kW, kH};
        return o;
    }
};

const eng::Color kSlateBlue{40, 40, 200, 255};
const eng::Color kSky{20, 90, 140, 255};

}  // namespace

TEST_F(RendererTest, DrawsThroughTheFirstEnabledShownCamera) {
    EXPECT_EQ(Pixel(5, 5), Renderer::kNoCamera);
    // The two unusable cameras are created before the good one, so taking simply the first would
    // show red or green. One is switched off itself, the other through its object.
    eng::Camera* off = AddCamera({200, 0, 0, 255});
    off->SetEnabled(false);
    eng::Camera* hidden = AddCamera({0, 200, 0, 255});
    hidden->gameObject().SetActive(false);
    AddCamera(kSky);
    EXPECT_EQ(Pixel(5, 5), kSky);
}

TEST_F(RendererTest, ShapesDrawByOrderAndTurnWithTheirObject) {
    AddCamera(kSky);
    // Created first but with the higher order: drawn on top.
    AddBox({0, 0}, {4, 4}, kRed, 2);
    // This box reaches 40 pixels from the centre and the red one 20, so an offset of 30 sees only
    // the blue one and 45 sees the sky.
    AddBox({0, 0}, {8, 8}, kSlateBlue, 1);
    EXPECT_EQ(Pixel(160, 90), kRed);
    EXPECT_EQ(Pixel(160 + 30, 90 + 30), kSlateBlue);
    EXPECT_EQ(Pixel(160 + 45, 90), kSky);

    // A 45-degree turn leaves the corners of the upright square empty and reaches further
    // along the axes.
    eng::ShapeRenderer* turned = AddBox({-10, 0}, {6, 6}, kRed, 3);
    turned->gameObject().SetRotation(45);
    // The centre is at x 160 - 100 = 60 and the half side is 30 pixels. Turned, the corners lie on
    // the axes at 30 * 1.414 = 42 pixels: (27, 27) is now outside, since 27 + 27 is over 42, and
    // 36 along the axis is inside.
    EXPECT_EQ(Pixel(60 + 27, 90 - 27), kSky);
    EXPECT_EQ(Pixel(60 + 36, 90), kRed);
    turned->SetEnabled(false);
    EXPECT_EQ(Pixel(60 + 10, 90), kSky);
}

TEST_F(RendererTest, ImagesFillFromTheLeft) {
    eng::GameObject* canvas = AddCanvas();
    auto* bar = world.CreateObject("Bar", canvas)->AddComponent<eng::Image>();
    bar->anchorMin = bar->anchorMax = bar->pivot = {0, 0};
    bar->pos = {100, 50};
    bar->size = {100, 20};
    bar->color = kRed;
    // A quarter of 100 pixels ends the bar at x 125, between the two samples.
    bar->fillAmount = 0.25f;
    EXPECT_EQ(Pixel(110, 60), kRed);
    EXPECT_EQ(Pixel(130, 60), Renderer::kNoCamera);
    bar->fillAmount = 2.0f;  // kept within the image
    EXPECT_EQ(Pixel(195, 60), kRed);
    EXPECT_EQ(Pixel(205, 60), Renderer::kNoCamera);
}

TEST_F(RendererTest, LabelMarkupIsDrawnAsItsEffectNeverAsText) {
    eng::GameObject* canvas = AddCanvas();
    auto* label = world.CreateObject("Label", canvas)->AddComponent<eng::Label>();
    label->anchorMin = label->anchorMax = label->pivot = {0, 0};
    label->pos = {10, 10};
    label->size = {300, 60};
    label->fontSize = 30;
    auto draw = [&](const std::string& text, eng::Color color) {
        label->text = text;
        label->color = color;
        return Frame();
    };
    const eng::Color white{255, 255, 255, 255};
    const auto plainRed = draw("Cash 3000", kRed);
    EXPECT_EQ(draw("<color=#c82828>Cash 3000</color>", white), plainRed);
    EXPECT_EQ(draw("<i>Cash</i> <size=50>3000</size>", kRed), plainRed);
    EXPECT_NE(draw("<b>Cash</b> 3000", kRed), plainRed);
    // An empty label must differ from the text, or the equal frames above could all be blank and
    // prove nothing.
    EXPECT_NE(draw("", kRed), plainRed);
}

TEST_F(RendererTest, AnyEnabledScreenMarkerIsDrawnWhereItWasPlaced) {
    // A plain marker, placed by hand: the renderer needs no navigation system for it.
    auto* marker = world.CreateObject("Marker")->AddComponent<eng::ScreenMarker>();
    marker->color = kRed;
    marker->screenPosition = {160, 120};
    // The head is sampled 6 pixels to the right of its centre, not at the centre itself.
    const eng::Vec2 head{160, 120 - 36};  // the pin's head stands above its point
    EXPECT_EQ(Pixel(static_cast<int>(head.x) + 6, static_cast<int>(head.y)), kRed);
    marker->SetEnabled(false);
    EXPECT_EQ(Pixel(static_cast<int>(head.x) + 6, static_cast<int>(head.y)), Renderer::kNoCamera);
}
