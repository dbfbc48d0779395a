#include "app/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

SDL_Color ToSdl(eng::Color c) {
    return {c.r, c.g, c.b, c.a};
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

eng::Vec2 Painter::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Painter::Clear(eng::Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

void Painter::FillRect(const eng::Rect& r, eng::Color c) {
    if (c.a == 0 || r.w <= 0 || r.h <= 0)
        return;
    const SDL_FRect rect{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // An opaque fill replaces what is under it: without blending, a software renderer fills
    // it at memory speed instead of blending every pixel.
    if (c.a == 255)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &rect);
    if (c.a == 255)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::OutlineRect(const eng::Rect& r, eng::Color c, float t) {
    FillRect({r.x, r.y, r.w, t}, c);
    FillRect({r.x, r.y + r.h - t, r.w, t}, c);
    FillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
    FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

void Painter::FillRoundedRect(const eng::Rect& r, float radius, eng::Color c) {
    radius = std::min({radius, r.w * 0.5f, r.h * 0.5f});
    if (radius < 1.0f) {
        FillRect(r, c);
        return;
    }
    const int steps = std::clamp(static_cast<int>(radius / 2), 2, 8);
    const eng::Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                                  {r.x + r.w - radius, r.y + r.h - radius},
                                  {r.x + radius, r.y + r.h - radius},
                                  {r.x + radius, r.y + radius}};
    std::vector<eng::Vec2> pts;
    pts.reserve(4 * (steps + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // Screen angles, y down: the top-right corner sweeps from -90 to 0 degrees.
        const float start = -kPi / 2 + corner * kPi / 2;
        for (int i = 0; i <= steps; ++i) {
            const float a = start + (kPi / 2) * static_cast<float>(i) / steps;
            pts.push_back({centres[corner].x + radius * std::cos(a),
                           centres[corner].y + radius * std::sin(a)});
        }
    }
    FillConvex(pts, c);
}

void Painter::FillConvex(const std::vector<eng::Vec2>& corners, eng::Color c) {
    if (corners.size() < 3 || c.a == 0)
        return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(corners.size());
    for (const eng::Vec2& p : corners)
        vertices.push_back({{p.x, p.y}, ToSdl(c), {0, 0}});
    std::vector<int> indices;
    indices.reserve((corners.size() - 2) * 3);
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void Painter::OutlinePolygon(const std::vector<eng::Vec2>& corners, eng::Color c) {
    if (corners.size() < 2 || c.a == 0)
        return;
    std::vector<SDL_FPoint> pts;
    pts.reserve(corners.size() + 1);
    for (const eng::Vec2& p : corners)
        pts.push_back({p.x, p.y});
    pts.push_back(pts.front());
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLinesF(renderer_, pts.data(), static_cast<int>(pts.size()));
}

void Painter::FillCircle(eng::Vec2 centre, float radius, eng::Color c) {
    FillConvex(EllipsePoints(centre, {radius, radius}, radius), c);
}

void Painter::DrawTexture(SDL_Texture* texture, float x, float y, int w, int h, eng::Color tint) {
    if (!texture)
        return;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void Painter::Clip(const eng::Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect rect{static_cast<int>(std::floor(r->x)), static_cast<int>(std::floor(r->y)),
                        std::max(0, static_cast<int>(std::ceil(r->w))),
                        std::max(0, static_cast<int>(std::ceil(r->h)))};
    SDL_RenderSetClipRect(renderer_, &rect);
}

std::vector<eng::Vec2> Painter::EllipsePoints(eng::Vec2 centre, eng::Vec2 radii,
                                              float pixelRadius) {
    const int n = std::clamp(static_cast<int>(pixelRadius * 0.8f), 12, 72);
    std::vector<eng::Vec2> pts;
    pts.reserve(n);
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / n;
        pts.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
    }
    return pts;
}
