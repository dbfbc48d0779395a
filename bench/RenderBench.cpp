/*
 * Times the drawing of a fixed scene, once with nothing changing between frames and once with one
 * label's text changing, so the gap between the two results shows what a new text costs. Each
 * benchmark builds its own BusyScene, which fills a world with shapes, markers and widgets and
 * draws it through SoftwareScreen. The world is never stepped, so the loops measure drawing alone.
 * Everything in the scene derives from loop indexes, which keeps it the same from run to run.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "SoftwareScreen.h"
#include "app/render/Renderer.h"
#include "game/packages/HudNavigationElement.h"
#include "platform/core/World.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Toggle.h"

namespace {

// A 1280 x 720 software surface and a town about as busy as the gameplay scene at its
// fullest: 400 shapes (turned boxes and discs, some captioned), 32 markers, and a screen of
// panels, bars, wrapped labels, buttons, a field and a toggle.
class BusyScene {
public:
    BusyScene() {
        world_.SetScreenSize({1280, 720});
        BuildTown();
        BuildInterface();
    }
    void Frame() { screen_.Draw(world_); }
    eng::Label* counter() { return counter_; }

private:
    void BuildTown() {
        world_.CreateObject("Camera")->AddComponent<eng::Camera>()->pixelsPerUnit = 12;
        for (int i = 0; i < 400; ++i) {
            eng::GameObject* o = world_.CreateObject("Shape " + std::to_string(i));
            // Twenty columns 5 apart and twenty rows 3 apart, the row coming from integer
            // division: shape 399 is column 19, row 19, at (45, 27).
            o->SetPosition(
                {static_cast<float>(i % 20 * 5 - 50), static_cast<float>(i / 20 * 3 - 30)});
            // 17 shares no factor with 360, so the first 360 shapes all get different angles;
            // shape 22 gets 374 % 360 = 14.
            o->SetRotation(static_cast<float>(i * 17 % 360));
            auto* s = o->AddComponent<eng::ShapeRenderer>();
            s->shape =
                i % 3 == 0 ? eng::ShapeRenderer::Shape::Circle : eng::ShapeRenderer::Shape::Box;
            s->size = {2.0f + i % 4, 1.5f + i % 3};
            // The casts wrap at 256, so neighbours differ in colour: shape 7 has red 259 - 256 =
            // 3.
            s->color = {static_cast<unsigned char>(i * 37), static_cast<unsigned char>(i * 11), 120,
                        255};
            s->order = i % 5;
            if (i % 12 == 0)
                s->caption = "Car " + std::to_string(i / 12);
            if (i % 12 == 0) {
                auto* m = o->AddComponent<HudNavigationElement>();
                // With i at most 396 neither remainder wraps, so the markers run along a diagonal
                // from (0, 0) to (1188, 396).
                m->screenPosition = {static_cast<float>(i * 3 % 1280), static_cast<float>(i % 720)};
                m->onEdge = i % 24 == 0;
                m->edgeAngle = static_cast<float>(i);
            }
        }
    }

    // Anchors and pivot share one corner, so pos is an offset from that corner of the parent and
    // size is the widget's own extent. The world owns the widget; the pointer is only borrowed.
    template <class T>
    T* Widget(eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
        T* w = world_.CreateObject("Widget", parent)->AddComponent<T>();
        w->anchorMin = w->anchorMax = w->pivot = {0, 0};
        w->pos = pos;
        w->size = size;
        return w;
    }

    void BuildInterface() {
        eng::GameObject* canvas = world_.CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
        for (int i = 0; i < 6; ++i) {
            // Three panels to a row: panel 4 is column 1, row 1, at (660, 560).
            auto* panel =
                Widget<eng::Panel>(canvas, {40.0f + i % 3 * 620, 40.0f + i / 3 * 520}, {580, 480});
            eng::GameObject* p = &panel->gameObject();
            Widget<eng::Image>(p, {20, 20}, {540, 30})->fillAmount = 0.1f * i + 0.2f;
            auto* title = Widget<eng::Label>(p, {20, 60}, {540, 60});
            title->text = "<b>Car " + std::to_string(i) + "</b> <color=#ffcc00>$" +
                          std::to_string(5000 + i * 750) + "</color>";
            auto* body = Widget<eng::Label>(p, {20, 130}, {540, 200});
            body->align = eng::Label::Align::Left;
            body->fontSize = 26;
            body->text =
                "Top speed 180 km/h, year 2011, dirt 12%, damage 4%.\nA tidy car with "
                "one owner, new tyres and a full service history.";
            Widget<eng::Button>(p, {20, 350}, {260, 100})->text = "Buy";
            auto* off = Widget<eng::Button>(p, {300, 350}, {260, 100});
            off->text = "Negotiate";
            off->interactable = false;
        }
        Widget<eng::InputField>(canvas, {700, 980}, {400, 80})->placeholder = "Your offer";
        Widget<eng::Toggle>(canvas, {1150, 980}, {300, 80})->text = "Music";
        counter_ = Widget<eng::Label>(canvas, {40, 980}, {600, 80});
        counter_->text = "Cash $3000";
    }

    SoftwareScreen screen_;
    eng::World world_;
    eng::Label* counter_ = nullptr;
};

// A frame in which nothing changed: every text comes from the caches.
void BM_RenderBusyFrame(benchmark::State& state) {
    BusyScene scene;
    // Fills the caches before timing starts, so the first timed frame is like the rest.
    scene.Frame();
    for (auto _ : state)
        scene.Frame();
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

// A frame in which one label shows a new text (a running counter), as the HUD's cash does.
void BM_RenderBusyFrameWithChangingText(benchmark::State& state) {
    BusyScene scene;
    int cash = 3000;
    for (auto _ : state) {
        // Counting up before drawing gives a text not shown before, starting at $3001 since the
        // scene was built with $3000.
        scene.counter()->text = "Cash $" + std::to_string(++cash);
        scene.Frame();
    }
}
BENCHMARK(BM_RenderBusyFrameWithChangingText)->Unit(benchmark::kMillisecond);

}  // namespace
