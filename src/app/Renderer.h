#pragma once

#include "app/FontCache.h"
#include "app/Painter.h"
#include "app/TextCache.h"
#include "app/TextPainter.h"
#include "app/UiView.h"
#include "app/WidgetPainter.h"

struct SDL_Renderer;

namespace eng {
class World;
}

// Draws one frame of the world onto an SDL renderer (a window's or a software surface's):
// the town through the first enabled, shown camera (its background, then every shown shape
// by `order`), the navigation markers, then the interface in drawing order.
// The caller presents the frame.
class Renderer {
public:
    Renderer(SDL_Renderer* renderer, FontCache& fonts);

    void Draw(const eng::World& world, const UiView& view = {});
    eng::Vec2 OutputSize() const { return painter_.OutputSize(); }

    static constexpr eng::Color kNoCamera{24, 26, 32, 255};

private:
    void DrawTown(const eng::World& world, eng::Vec2 screen);
    void DrawMarkers(const eng::World& world);
    void DrawInterface(const eng::World& world, const UiView& view);

    Painter painter_;
    TextCache cache_;
    TextPainter text_;
    WidgetPainter widgets_;
};
