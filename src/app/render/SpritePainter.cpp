#include "app/render/SpritePainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/render/Painter.h"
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

// A picture larger than this on the screen (a mistake of the scene, or a huge zoom) is not
// kept at its drawn size, which could ask for gigabytes; it is scaled while drawing instead.
constexpr double kMaxKeptPixels = 2048.0 * 2048.0;

int Round(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

SpritePainter::SpritePainter(Painter& painter, TextureCache& textures)
    : painter_(painter), renderer_(painter.sdl()), textures_(textures) {}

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
    f.screen = screen;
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
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    f.screen = {static_cast<float>(w), static_cast<float>(h)};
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
    const eng::Vec2 bottomRight = f.At(l.x1, l.y0);
    const bool square =
        std::fabs(f.ex.y) < 1e-4f && std::fabs(f.ey.x) < 1e-4f && f.ex.x > 0 && f.ey.y < 0;
    const bool keptSize = static_cast<double>(picture.whole.x) * picture.whole.y <= kMaxKeptPixels;
    if (square && keptSize) {
        // The picture at its drawn size, copied pixel for pixel into a rectangle rounded from
        // the corners, so that repeats meet exactly. A cut repeat is a texture of its own
        // too: SDL copies part of a texture far slower than a whole one.
        const int w = Pixels(picture.whole.x), h = Pixels(picture.whole.y);
        SDL_Rect dst{Round(topLeft.x), Round(topLeft.y), 0, 0};
        dst.w = Round(bottomRight.x) - dst.x;
        dst.h = Round(bottomRight.y) - dst.y;
        if (dst.w <= 0 || dst.h <= 0)
            return;
        TextureCache::Piece piece{Round(p.u0 * picture.whole.x), Round(p.v0 * picture.whole.y)};
        piece.x = std::min(piece.x, w - 1);
        piece.y = std::min(piece.y, h - 1);
        // The rounded rectangle is at most a pixel wider than what is left of the picture;
        // then the copy stretches by that pixel rather than leave a gap.
        piece.w = std::min(dst.w, w - piece.x);
        piece.h = std::min(dst.h, h - piece.y);
        const TextureCache::Texture& t = textures_.Cut(picture.name, picture.tint, w, h, piece);
        if (t.texture) {
            SDL_RenderCopy(renderer_, t.texture, nullptr, &dst);
            painter_.Touched(static_cast<float>(dst.x), static_cast<float>(dst.y),
                             static_cast<float>(dst.x + dst.w), static_cast<float>(dst.y + dst.h));
        }
        return;
    }
    if (square)
        Clipped(picture, f, l, p);
    else
        Triangles(picture, f, l, p);
}

void SpritePainter::Triangles(const Picture& picture, const Frame& f, Box l, Part p) {
    const TextureCache::Texture& t = textures_.Get(picture.name, picture.tint);
    if (!t.texture)
        return;
    const SDL_Color c{255, 255, 255, 255};
    const eng::Vec2 q[4] = {f.At(l.x0, l.y1), f.At(l.x1, l.y1), f.At(l.x1, l.y0), f.At(l.x0, l.y0)};
    const SDL_Vertex v[4] = {{{q[0].x, q[0].y}, c, {p.u0, p.v0}},
                             {{q[1].x, q[1].y}, c, {p.u1, p.v0}},
                             {{q[2].x, q[2].y}, c, {p.u1, p.v1}},
                             {{q[3].x, q[3].y}, c, {p.u0, p.v1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, t.texture, v, 4, indices, 6);
    const auto [x0, x1] = std::minmax({q[0].x, q[1].x, q[2].x, q[3].x});
    const auto [y0, y1] = std::minmax({q[0].y, q[1].y, q[2].y, q[3].y});
    painter_.Touched(x0, y0, x1, y1);
}

void SpritePainter::Clipped(const Picture& picture, const Frame& f, Box l, Part p) {
    // SDL's software renderer scales through a buffer as large as the whole target
    // rectangle, so only the picture's pixels that reach the screen are copied, each to
    // where it lands.
    const TextureCache::Texture& t = textures_.Get(picture.name, picture.tint);
    if (!t.texture)
        return;
    // One axis: the screen's span [0, size] back to local units (within [a, b]), to the
    // picture's pixels [n0, n1) (part [p0, p1] of `count`), and those to screen.
    struct Span {
        int n0 = 0, n1 = 0;
        float s0 = 0, s1 = 0;
    };
    const auto span = [](float origin, float scale, float size, float a, float b, float p0,
                         float p1, int count, bool flipped) {
        Span out;
        float lo = (0.0f - kMargin - origin) / scale, hi = (size + kMargin - origin) / scale;
        if (lo > hi)
            std::swap(lo, hi);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        if (lo >= hi)
            return out;
        // Local to picture fraction (flipped: the picture's top is the local far edge).
        const auto frac = [&](float x) {
            const float k = (x - a) / (b - a);
            return p0 + (p1 - p0) * (flipped ? 1.0f - k : k);
        };
        const auto local = [&](float fr) {
            const float k = (fr - p0) / (p1 - p0);
            return a + (b - a) * (flipped ? 1.0f - k : k);
        };
        float f0 = frac(lo), f1 = frac(hi);
        if (f0 > f1)
            std::swap(f0, f1);
        out.n0 = std::clamp(static_cast<int>(std::floor(f0 * count)), 0, count);
        out.n1 = std::clamp(static_cast<int>(std::ceil(f1 * count)), 0, count);
        out.s0 = origin + scale * local(static_cast<float>(out.n0) / count);
        out.s1 = origin + scale * local(static_cast<float>(out.n1) / count);
        if (out.s0 > out.s1)
            std::swap(out.s0, out.s1);
        return out;
    };
    const Span x = span(f.origin.x, f.ex.x, f.screen.x, l.x0, l.x1, p.u0, p.u1, t.width, false);
    const Span y = span(f.origin.y, f.ey.y, f.screen.y, l.y0, l.y1, p.v0, p.v1, t.height, true);
    if (x.n1 <= x.n0 || y.n1 <= y.n0)
        return;
    const SDL_Rect src{x.n0, y.n0, x.n1 - x.n0, y.n1 - y.n0};
    const SDL_FRect dst{x.s0, y.s0, x.s1 - x.s0, y.s1 - y.s0};
    SDL_RenderCopyF(renderer_, t.texture, &src, &dst);
    painter_.Touched(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
}
