#include "app/render/SpritePainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/scene/SpriteRenderer.h"

namespace {

eng::Color Multiply(eng::Color a, eng::Color b) {
    const auto m = [](unsigned char x, unsigned char y) {
        return static_cast<unsigned char>((x * y + 127) / 255);
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Screen bounds of the tiles a frame can need: a little beyond the screen, so a repeat cut
// by the edge is still drawn whole.
constexpr float kMargin = 2.0f;

// So many repeats at most in one sprite and frame: a tile far smaller than the screen's
// pixels is a mistake of the scene, never a reason to stall.
constexpr int kMaxTiles = 4096;

// Whole pixels for a size on the screen, at least one; a hair over a whole number (a float's
// error, as 16 * 12 coming out 192.00002) counts as that number.
int Pixels(float size) {
    return std::max(1, static_cast<int>(std::ceil(size - 0.01f)));
}

int Round(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

SpritePainter::SpritePainter(SDL_Renderer* renderer, TextureCache& textures)
    : renderer_(renderer), textures_(textures) {}

eng::Vec2 SpritePainter::Extent(const eng::SpriteRenderer& sprite,
                                const eng::ShapeRenderer& shape) {
    return sprite.size.x > 0.0f && sprite.size.y > 0.0f ? sprite.size : shape.size;
}

bool SpritePainter::Draw(const eng::SpriteRenderer& sprite, const eng::ShapeRenderer& shape,
                         const eng::Camera& camera, eng::Vec2 screen) {
    const eng::Color tint = sprite.tintFromShape ? Multiply(sprite.tint, shape.color) : sprite.tint;
    if (!textures_.Has(sprite.image))
        return false;
    const eng::GameObject& o = shape.gameObject();
    const eng::Vec2 centre = o.position();
    Frame f;
    f.origin = camera.WorldToScreen(centre, screen);
    f.ex = camera.WorldToScreen(centre + eng::Rotate({1, 0}, o.rotation()), screen) - f.origin;
    f.ey = camera.WorldToScreen(centre + eng::Rotate({0, 1}, o.rotation()), screen) - f.origin;
    const float sx = f.ex.Length(), sy = f.ey.Length();
    const eng::Vec2 half = Extent(sprite, shape) * 0.5f;
    if (sprite.tile.x > 0.0f && sprite.tile.y > 0.0f) {
        DrawTiles({sprite.image, tint, {sprite.tile.x * sx, sprite.tile.y * sy}}, f, half,
                  sprite.tile, screen);
        return true;
    }
    const Box local{-half.x, -half.y, half.x, half.y};
    const eng::Vec2 whole{2 * half.x * sx, 2 * half.y * sy};
    Quad({sprite.image, tint, whole}, f, local, {});
    if (!sprite.overlay.empty())
        Quad({sprite.overlay, {255, 255, 255, tint.a}, whole}, f, local, {});
    return true;
}

void SpritePainter::Draw(const eng::SpriteRenderer& sprite, const eng::Rect& r) {
    if (r.w <= 0 || r.h <= 0 || !textures_.Has(sprite.image))
        return;
    // The rectangle as a frame whose local units are pixels, y up.
    Frame f;
    f.origin = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    f.ex = {1, 0};
    f.ey = {0, -1};
    Quad({sprite.image, sprite.tint, {r.w, r.h}}, f,
         {-r.w * 0.5f, -r.h * 0.5f, r.w * 0.5f, r.h * 0.5f}, {});
}

void SpritePainter::DrawTiles(const Picture& picture, const Frame& f, eng::Vec2 half,
                              eng::Vec2 tile, eng::Vec2 screen) {
    // The screen's corners in the sprite's own units, to find the repeats it shows.
    const float det = f.ex.x * f.ey.y - f.ex.y * f.ey.x;
    if (std::fabs(det) < 1e-9f)
        return;
    float lx0 = half.x, lx1 = -half.x, ly0 = half.y, ly1 = -half.y;
    for (const eng::Vec2 c :
         {eng::Vec2{-kMargin, -kMargin}, eng::Vec2{screen.x + kMargin, -kMargin},
          eng::Vec2{-kMargin, screen.y + kMargin},
          eng::Vec2{screen.x + kMargin, screen.y + kMargin}}) {
        const eng::Vec2 d = c - f.origin;
        const float x = (d.x * f.ey.y - d.y * f.ey.x) / det;
        const float y = (f.ex.x * d.y - f.ex.y * d.x) / det;
        lx0 = std::min(lx0, x);
        lx1 = std::max(lx1, x);
        ly0 = std::min(ly0, y);
        ly1 = std::max(ly1, y);
    }
    lx0 = std::max(lx0, -half.x);
    lx1 = std::min(lx1, half.x);
    ly0 = std::max(ly0, -half.y);
    ly1 = std::min(ly1, half.y);
    if (lx0 >= lx1 || ly0 >= ly1)
        return;
    // Repeats count from the sprite's lower left corner.
    const int i0 = static_cast<int>(std::floor((lx0 + half.x) / tile.x));
    const int i1 = static_cast<int>(std::ceil((lx1 + half.x) / tile.x));
    const int j0 = static_cast<int>(std::floor((ly0 + half.y) / tile.y));
    const int j1 = static_cast<int>(std::ceil((ly1 + half.y) / tile.y));
    if (static_cast<long>(i1 - i0) * (j1 - j0) > kMaxTiles)
        return;
    // Each edge is worked out once from its index, so the two repeats that share it pass the
    // very same number (tx + tile.x is not always the next repeat's tx in floats).
    const auto edgeX = [&](int i) { return -half.x + static_cast<float>(i) * tile.x; };
    const auto edgeY = [&](int j) { return -half.y + static_cast<float>(j) * tile.y; };
    for (int j = j0; j < j1; ++j) {
        const float ty = edgeY(j), ty1 = edgeY(j + 1);
        const float y0 = std::max(ty, -half.y), y1 = std::min(ty1, half.y);
        for (int i = i0; i < i1; ++i) {
            const float tx = edgeX(i), tx1 = edgeX(i + 1);
            const float x0 = std::max(tx, -half.x), x1 = std::min(tx1, half.x);
            if (x0 >= x1 || y0 >= y1)
                continue;
            // The picture's top row is the repeat's far (upper) edge.
            const Part part{(x0 - tx) / tile.x, (ty1 - y1) / tile.y, (x1 - tx) / tile.x,
                            (ty1 - y0) / tile.y};
            Quad(picture, f, {x0, y0, x1, y1}, part);
        }
    }
}

void SpritePainter::Quad(const Picture& picture, const Frame& f, Box l, Part p) {
    const eng::Vec2 topLeft = f.At(l.x0, l.y1);
    const eng::Vec2 topRight = f.At(l.x1, l.y1);
    const eng::Vec2 bottomRight = f.At(l.x1, l.y0);
    const eng::Vec2 bottomLeft = f.At(l.x0, l.y0);
    const bool square =
        std::fabs(f.ex.y) < 1e-4f && std::fabs(f.ey.x) < 1e-4f && f.ex.x > 0 && f.ey.y < 0;
    if (square) {
        // The picture at its drawn size, copied pixel for pixel into a rectangle rounded from
        // the corners, so that repeats meet exactly. A cut repeat is a texture of its own
        // too: SDL copies part of a texture far slower than a whole one.
        const int w = Pixels(picture.whole.x), h = Pixels(picture.whole.y);
        SDL_Rect dst{Round(topLeft.x), Round(topLeft.y), 0, 0};
        dst.w = Round(bottomRight.x) - dst.x;
        dst.h = Round(bottomRight.y) - dst.y;
        TextureCache::Piece piece{Round(p.u0 * picture.whole.x), Round(p.v0 * picture.whole.y)};
        piece.x = std::min(piece.x, w - 1);
        piece.y = std::min(piece.y, h - 1);
        // The rounded rectangle is at most a pixel wider than what is left of the picture;
        // then the copy stretches by that pixel rather than leave a gap.
        piece.w = std::min(dst.w, w - piece.x);
        piece.h = std::min(dst.h, h - piece.y);
        if (dst.w <= 0 || dst.h <= 0)
            return;
        const TextureCache::Texture& t = textures_.Cut(picture.name, picture.tint, w, h, piece);
        if (t.texture)
            SDL_RenderCopy(renderer_, t.texture, nullptr, &dst);
        return;
    }
    // Turned: two textured triangles over the tinted picture.
    const TextureCache::Texture& t = textures_.Get(picture.name, picture.tint);
    if (!t.texture)
        return;
    const SDL_Color c{255, 255, 255, 255};
    const SDL_Vertex v[4] = {{{topLeft.x, topLeft.y}, c, {p.u0, p.v0}},
                             {{topRight.x, topRight.y}, c, {p.u1, p.v0}},
                             {{bottomRight.x, bottomRight.y}, c, {p.u1, p.v1}},
                             {{bottomLeft.x, bottomLeft.y}, c, {p.u0, p.v1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, t.texture, v, 4, indices, 6);
}
