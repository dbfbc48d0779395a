#pragma once

#include <string>

#include "app/render/TextureCache.h"
#include "platform/core/Math.h"
#include "platform/ui/Widget.h"

class Painter;
struct SDL_Renderer;

namespace eng {
class Camera;
class ShapeRenderer;
class SpriteRenderer;
}  // namespace eng

// Draws the pictures of SpriteRenderer components: in the town through a camera, in the
// place of their object's shape, and on the interface over an element's rectangle. A tiled
// picture is drawn only where its repeats meet the screen. Pictures that stand square to the
// screen are copied to whole pixels at their own size (the cache keeps each drawn size), so
// neighbouring tiles meet without a seam and the software renderer does not scale while
// drawing (but by a pixel now and then, where the rounding asks for one more).
class SpritePainter {
public:
    // Draws through `painter`'s renderer, and tells it where.
    SpritePainter(Painter& painter, TextureCache& textures);

    // False when the picture is missing: the caller draws the flat shape instead.
    bool Draw(const eng::SpriteRenderer& sprite, const eng::ShapeRenderer& shape,
              const eng::Camera& camera, eng::Vec2 screen);
    void Draw(const eng::SpriteRenderer& sprite, const eng::Rect& rect);

    // The world size the sprite covers: its own size, or its shape's.
    static eng::Vec2 Extent(const eng::SpriteRenderer& sprite, const eng::ShapeRenderer& shape);

private:
    // A sprite's frame on the screen: where its local point (x, y) lands is
    // origin + ex * x + ey * y (local y up, as in the world).
    struct Frame {
        eng::Vec2 origin, ex, ey;
        eng::Vec2 screen;  // the screen's size in pixels
        eng::Vec2 At(float x, float y) const { return origin + ex * x + ey * y; }
    };
    // A part of the picture: u from the left, v from the top, as fractions.
    struct Part {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    // What is drawn: a picture in a tint, one whole repeat of it `whole` pixels large.
    struct Picture {
        const std::string& name;
        eng::Color tint;
        eng::Vec2 whole;
    };

    void DrawTiles(const Picture& picture, const Frame& f, eng::Vec2 half, eng::Vec2 tile,
                   eng::Vec2 screen);
    // A local rectangle by its corners: neighbouring repeats pass the very same number for the
    // edge they share, so it lands on the same screen pixel for both.
    struct Box {
        float x0, y0, x1, y1;
    };
    // The local rectangle `l` showing `part` of the picture.
    void Quad(const Picture& picture, const Frame& f, Box l, Part part);
    // The same as two textured triangles (a turned picture).
    void Triangles(const Picture& picture, const Frame& f, Box l, Part part);
    // The same, square to the screen but too large to keep at its drawn size: the own-size
    // picture scaled while drawing, only where it meets the screen.
    void Clipped(const Picture& picture, const Frame& f, Box l, Part part);

    Painter& painter_;
    SDL_Renderer* renderer_;
    TextureCache& textures_;
};
