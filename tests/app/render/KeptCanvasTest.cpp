#include <gtest/gtest.h>

#include "SurfaceRendering.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "platform/core/World.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

// A kept canvas (the developer overlay's kind) is copied from a kept picture while it stays
// the same, and what it covers is not drawn: every frame must still look exactly as one
// drawn from scratch, whatever changes on it, beside it or under it.

namespace {

constexpr int kW = 320, kH = 180;

class KeptCanvasTest : public SurfaceRendering {
protected:
    KeptCanvasTest() : SurfaceRendering(kW, kH) {}

    void SetUp() override {
        SurfaceRendering::SetUp();
        auto* camera = world.CreateObject("Camera")->AddComponent<eng::Camera>();
        camera->background = {20, 90, 140, 255};
        camera->pixelsPerUnit = 10;
        // A car driving across, under the kept canvas and beside it.
        car = world.CreateObject("Car");
        auto* shape = car->AddComponent<eng::ShapeRenderer>();
        shape->size = {4, 2};
        shape->color = {200, 40, 40, 255};
        shape->caption = "Car";
        // The game's own interface, partly under the kept canvas.
        eng::GameObject* game = world.CreateObject("Game");
        game->AddComponent<eng::Canvas>()->referenceResolution = {kW, kH};
        cash = Place<eng::Label>(game, {10, 150}, {200, 24});
        cash->text = "Cash $ 3000";
        // The kept canvas: an opaque panel down the left of the screen, above everything.
        eng::GameObject* root = world.CreateObject("Kept");
        auto* canvas = root->AddComponent<eng::Canvas>();
        canvas->referenceResolution = {kW, kH};
        canvas->sortOrder = 1100;
        canvas->kept = true;
        auto* panel = root->AddComponent<eng::Panel>();
        panel->anchorMin = {0, 0};
        panel->anchorMax = {0, 1};
        panel->pivot = {0, 0};
        panel->size = {120, 0};
        panel->color = {12, 14, 20, 255};
        row = Place<eng::Label>(root, {4, 4}, {112, 20});
        row->text = "interstitial: ready";
        row->align = eng::Label::Align::Left;
        row->fontSize = 12;
        button = Place<eng::Button>(root, {4, 40}, {112, 30});
        button->text = "Fetch again";
        button->fontSize = 12;
    }

    template <class T>
    T* Place(eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
        T* w = world.CreateObject("Widget", parent)->AddComponent<T>();
        w->anchorMin = w->anchorMax = w->pivot = {0, 0};
        w->pos = pos;
        w->size = size;
        return w;
    }

    std::vector<Uint8> Frame(const PointerAndCaret& view = {}) {
        renderer->Draw(world, view);
        SDL_RenderPresent(sdl);
        const auto* p = static_cast<const Uint8*>(surface->pixels);
        return {p, p + surface->pitch * surface->h};
    }
    // The same world drawn by a renderer that has kept nothing.
    std::vector<Uint8> FromScratch(const PointerAndCaret& view = {}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        std::vector<Uint8> pixels;
        {
            Renderer fresh(r, *fonts);
            fresh.Draw(world, view);
            SDL_RenderPresent(r);
            const auto* p = static_cast<const Uint8*>(s->pixels);
            pixels.assign(p, p + s->pitch * s->h);
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(s);
        return pixels;
    }

    eng::GameObject* car = nullptr;
    eng::Label* cash = nullptr;
    eng::Label* row = nullptr;
    eng::Button* button = nullptr;
};

TEST_F(KeptCanvasTest, EveryFrameLooksAsOneDrawnFromScratch) {
    // Each step changes something for the next frames: (the frames after a change draw
    // directly, then keep, then copy).
    struct Step {
        const char* what;
        std::function<void()> change;
        PointerAndCaret view;
    };
    PointerAndCaret hover;
    hover.pointer = {60, 55};
    const std::vector<Step> steps = {
        {"still", [] {}, {}},
        {"a row's new text", [&] { row->text = "interstitial: showing"; }, {}},
        {"the car under the canvas",
         [&] {
             car->SetPosition({-12, 0});
         },
         {}},
        {"the car beside it",
         [&] {
             car->SetPosition({8, 3});
         },
         {}},
        {"the game's text under and beside it", [&] { cash->text = "Cash $ 12345678"; }, {}},
        {"the pointer on its button", [] {}, hover},
        {"the button greyed", [&] { button->interactable = false; }, hover},
        {"the pointer gone", [] {}, {}},
    };
    for (const Step& step : steps) {
        step.change();
        for (int frame = 0; frame < 4; ++frame)
            ASSERT_EQ(Frame(step.view), FromScratch(step.view)) << step.what << ", frame " << frame;
    }
}

TEST_F(KeptCanvasTest, AKeptCanvasWithAWidgetBeyondItsPanelOrOnANarrowScreenLooksTheSame) {
    // Out past the panel's right edge: the canvas cannot be kept, and is drawn as any other.
    Place<eng::Label>(world.Find("Kept"), {100, 100}, {90, 20})->text = "beyond";
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_EQ(Frame(), FromScratch()) << frame;
    // Across the whole screen: nothing under it is seen.
    world.Find("Kept")->GetComponent<eng::Panel>()->size = {kW, 0};
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_EQ(Frame(), FromScratch()) << frame;
}

}  // namespace
