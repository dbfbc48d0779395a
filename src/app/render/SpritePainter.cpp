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

}  // namespace

SpritePainter::SpritePainter(SDL_Renderer* renderer, TextureCache& textures)
    : renderer_(renderer), textures_(textures) {}

eng::Vec2 SpritePainter::Extent(const eng::SpriteRenderer& sprite,
                                const eng::ShapeRenderer& shape) {
    return sprite.size.x > 0.0f && sprite.size.y > 0.0f ? sprite.size : shape.size;
}

bool SpritePainter::Draw(const eng::SpriteRenderer& sprite, const eng::ShapeRenderer& shape,
                         const eng::Camera& camera, eng::Vec2 screen) {
    const TextureCache::Texture& image = textures_.Get(sprite.image);
    if (!image.texture)
        return false;
    const eng::GameObject& o = shape.gameObject();
    const eng::Vec2 centre = o.position();
    Frame f;
    f.origin = camera.WorldToScreen(centre, screen);
    f.ex = camera.WorldToScreen(centre + eng::Rotate({1, 0}, o.rotation()), screen) - f.origin;
    f.ey = camera.WorldToScreen(centre + eng::Rotate({0, 1}, o.rotation()), screen) - f.origin;
    const eng::Vec2 half = Extent(sprite, shape) * 0.5f;
    const eng::Color tint = sprite.tintFromShape ? Multiply(sprite.tint, shape.color) : sprite.tint;
    if (sprite.tile.x > 0.0f && sprite.tile.y > 0.0f) {
        DrawTiles(image, f, half, sprite.tile, tint, screen);
        return true;
    }
    const eng::Rect local{-half.x, -half.y, 2 * half.x, 2 * half.y};
    Quad(image, f, local, {}, tint);
    if (!sprite.overlay.empty()) {
        if (const TextureCache::Texture& over = textures_.Get(sprite.overlay); over.texture)
            Quad(over, f, local, {}, {255, 255, 255, tint.a});
    }
    return true;
}

void SpritePainter::Draw(const eng::SpriteRenderer& sprite, const eng::Rect& r) {
    const TextureCache::Texture& image = textures_.Get(sprite.image);
    if (!image.texture || r.w <= 0 || r.h <= 0)
        return;
    // The rectangle as a frame whose local units are pixels, y up.
    Frame f;
    f.origin = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    f.ex = {1, 0};
    f.ey = {0, -1};
    Quad(image, f, {-r.w * 0.5f, -r.h * 0.5f, r.w, r.h}, {}, sprite.tint);
}

void SpritePainter::DrawTiles(const TextureCache::Texture& t, const Frame& f, eng::Vec2 half,
                              eng::Vec2 tile, eng::Color tint, eng::Vec2 screen) {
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
    for (int j = j0; j < j1; ++j) {
        const float ty = -half.y + j * tile.y;
        const float y0 = std::max(ty, -half.y), y1 = std::min(ty + tile.y, half.y);
        for (int i = i0; i < i1; ++i) {
            const float tx = -half.x + i * tile.x;
            const float x0 = std::max(tx, -half.x), x1 = std::min(tx + tile.x, half.x);
            if (x0 >= x1 || y0 >= y1)
                continue;
            // The picture's top row is the repeat's far (upper) edge.
            const Part part{(x0 - tx) / tile.x, (ty + tile.y - y1) / tile.y, (x1 - tx) / tile.x,
                            (ty + tile.y - y0) / tile.y};
            Quad(t, f, {x0, y0, x1 - x0, y1 - y0}, part, tint);
        }
    }
}

void SpritePainter::Quad(const TextureCache::Texture& t, const Frame& f, eng::Rect l, Part p,
                         eng::Color tint) {
    const eng::Vec2 topLeft = f.At(l.x, l.y + l.h);
    const eng::Vec2 topRight = f.At(l.x + l.w, l.y + l.h);
    const eng::Vec2 bottomRight = f.At(l.x + l.w, l.y);
    const eng::Vec2 bottomLeft = f.At(l.x, l.y);
    const bool square =
        std::fabs(f.ex.y) < 1e-4f && std::fabs(f.ey.x) < 1e-4f && f.ex.x > 0 && f.ey.y < 0;
    if (square) {
        // Whole pixels on both sides, rounded from the corners, so repeats tile exactly.
        const int x0 = static_cast<int>(std::lround(topLeft.x));
        const int y0 = static_cast<int>(std::lround(topLeft.y));
        const SDL_Rect dst{x0, y0, static_cast<int>(std::lround(bottomRight.x)) - x0,
                           static_cast<int>(std::lround(bottomRight.y)) - y0};
        const int sx = static_cast<int>(std::lround(p.u0 * t.width));
        const int sy = static_cast<int>(std::lround(p.v0 * t.height));
        const SDL_Rect src{sx, sy, static_cast<int>(std::lround(p.u1 * t.width)) - sx,
                           static_cast<int>(std::lround(p.v1 * t.height)) - sy};
        if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0)
            return;
        SDL_SetTextureColorMod(t.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t.texture, tint.a);
        SDL_RenderCopy(renderer_, t.texture, &src, &dst);
        return;
    }
    // Turned: two textured triangles, tinted through their corners' colour.
    SDL_SetTextureColorMod(t.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.texture, 255);
    const SDL_Color c{tint.r, tint.g, tint.b, tint.a};
    const SDL_Vertex v[4] = {{{topLeft.x, topLeft.y}, c, {p.u0, p.v0}},
                             {{topRight.x, topRight.y}, c, {p.u1, p.v0}},
                             {{bottomRight.x, bottomRight.y}, c, {p.u1, p.v1}},
                             {{bottomLeft.x, bottomLeft.y}, c, {p.u0, p.v1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, t.texture, v, 4, indices, 6);
}
