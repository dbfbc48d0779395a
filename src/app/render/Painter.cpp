/*
 * Draws shapes through SDL while tracking what a software renderer can leave out or must restore.
 * Rounded corners and circles become disc copies, polygons become triangles, and the bounds drawn
 * go to Touched, which feeds damage_ only for a kept screen that is the current target. ShowOnly
 * sets visible_, Clip narrows it into clip_, and Touched and PaintedOpaque read clip_. Covers go
 * from ExpectCovers, through FillTiled and CopyUncovered, which draw around them, to
 * PaintedOpaque. ShowOnly has to come before ExpectCovers, which drops the covers while a visible
 * area is set.
 */
#include "app/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
constexpr float kPi = 3.14159265358979f;

SDL_Color ToSdl(eng::Color c) {
    return {c.r, c.g, c.b, c.a};
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer), discs_(renderer), tiles_(renderer) {
    // Blending is state of the renderer, set once here. The other draws count on it, so FillRect
    // puts it back after an opaque fill.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // If the query fails, software_ stays false and the tile, cover and damage paths are all left
    // unused.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // A window's screen may be lost or replaced between frames; a memory surface is not.
    keepsScreen_ = software_ && SDL_RenderGetWindow(renderer_) == nullptr;
}

Painter::~Painter() = default;

eng::Vec2 Painter::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Painter::Clear(eng::Color c) {
    // The colour's own alpha is ignored: the background is always opaque.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    // SDL clears the whole target whatever the clip, so the damage is everything and not just
    // clip_.
    SDL_RenderClear(renderer_);
    if (keepsScreen_ && OnScreen())
        damage_.All();
}

void Painter::FillRect(const eng::Rect& r, eng::Color c) {
    if (c.a == 0 || r.w <= 0 || r.h <= 0)
        return;
    // Recorded before the paths split, so it holds for tiles and plain fills alike. A rectangle
    // 0.4 wide still counts as one pixel.
    Touched(r.x, r.y, r.x + std::max(r.w, 1.0f), r.y + std::max(r.h, 1.0f));
    if (software_) {
        // A NaN would pass through the clamp below, and casting it to int is undefined.
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) ||
            !std::isfinite(r.h))
            return;
        // The whole pixels the software renderer would fill (each of the four truncated, at
        // least one pixel wide and high), within the output.
        SDL_Rect view{};
        SDL_RenderGetViewport(renderer_, &view);
        // Position and size are truncated separately: x 10.7 with width 5.6 covers 10 to 15,
        // although the exact right edge is 16.3. Doubles hold huge values until they are clamped,
        // so the casts to int cannot overflow.
        const double x0 = std::trunc(r.x), y0 = std::trunc(r.y);
        const double x1 = x0 + std::max(std::trunc(static_cast<double>(r.w)), 1.0);
        const double y1 = y0 + std::max(std::trunc(static_cast<double>(r.h)), 1.0);
        const auto within = [](double v, int size) {
            return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(size)));
        };
        // Cutting both edges, not the width, keeps the far side in place: x -3 with width 10 gives
        // 0 to 7.
        const int left = within(x0, view.w), right = within(x1, view.w);
        const int top = within(y0, view.h), bottom = within(y1, view.h);
        if (left >= right || top >= bottom)
            return;
        // False means no tile was available, and the plain fill below draws the rectangle instead.
        if (FillTiled({left, top, right - left, bottom - top}, c))
            return;
    }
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

// The border lies inside r. The sides start below the top strip and are 2t shorter, so no corner
// of a translucent border is blended twice. With height 10 and t 1 they are 8 high; when h is 2t
// or less, FillRect drops them.
void Painter::OutlineRect(const eng::Rect& r, eng::Color c, float t) {
    FillRect({r.x, r.y, r.w, t}, c);
    FillRect({r.x, r.y + r.h - t, r.w, t}, c);
    FillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
    FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

void Painter::FillRoundedRect(const eng::Rect& r, float radius, eng::Color c) {
    if (c.a == 0)
        return;
    // The edges are rounded, not the size, so rectangles that share an edge meet without a gap.
    // With x 0.4 and width 10.2 the right edge 10.6 becomes 11, just where a neighbour starting at
    // 10.6 begins.
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    const int w = static_cast<int>(std::lround(r.x + r.w)) - x0;
    const int h = static_cast<int>(std::lround(r.y + r.h)) - y0;
    if (w <= 0 || h <= 0)
        return;
    // Radius 20 on a 100 by 30 rectangle becomes 15. A corner of 0, or a disc that cannot be had,
    // falls back to a plain rectangle.
    const int corner = std::min(static_cast<int>(std::lround(radius)), std::min(w, h) / 2);
    SDL_Texture* disc = corner >= 1 ? discs_.Disc(2 * corner, c) : nullptr;
    if (!disc) {
        FillRect({static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(w),
                  static_cast<float>(h)},
                 c);
        return;
    }
    // Nine pieces that do not overlap (a translucent colour is blended once everywhere): the
    // disc's quarters in the corners, the bands between them and the middle.
    const int k = corner;
    // The disc is 2k across, so each quarter is k by k and is copied unscaled.
    CopyPart(disc, 0, 0, x0, y0, k, k);
    CopyPart(disc, k, 0, x0 + w - k, y0, k, k);
    CopyPart(disc, 0, k, x0, y0 + h - k, k, k);
    CopyPart(disc, k, k, x0 + w - k, y0 + h - k, k, k);
    const auto f = [](int v) { return static_cast<float>(v); };
    // For 100 by 30 with k 10 these are 80 by 10, 100 by 10 and 80 by 10. With k 15 the middle one
    // has no height and FillRect skips it.
    FillRect({f(x0 + k), f(y0), f(w - 2 * k), f(k)}, c);
    FillRect({f(x0), f(y0 + k), f(w), f(h - 2 * k)}, c);
    FillRect({f(x0 + k), f(y0 + h - k), f(w - 2 * k), f(k)}, c);
}

void Painter::CopyPart(SDL_Texture* texture, int sx, int sy, int x, int y, int w, int h) {
    const SDL_Rect src{sx, sy, w, h};
    const SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    Touched(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
            static_cast<float>(y + h));
}

bool Painter::FillTiled(const OpaqueCovers::Area& area, eng::Color c) {
    // Covers are in screen coordinates, so they mean nothing while a texture is the target.
    if (!covers_.Pending() || !OnScreen())
        return tiles_.Fill(area.x, area.y, area.w, area.h, c);
    // Every part comes from the same tile: the first fails if any does, before anything is
    // drawn.
    for (const OpaqueCovers::Area& part : covers_.Uncovered(area)) {
        if (!tiles_.Fill(part.x, part.y, part.w, part.h, c))
            return false;
    }
    // Also reached when the covers hide the whole area: nothing is drawn, and FillRect must not
    // fall back to a plain fill.
    return true;
}

void Painter::Touched(float x0, float y0, float x1, float y1) {
    if (!keepsScreen_ || !OnScreen())
        return;
    // Only what the clip lets through can have changed: drawing from 0 to 100 under a clip at 20,
    // 50 wide, records 20 to 70.
    if (clip_) {
        x0 = std::max(x0, static_cast<float>(clip_->x));
        y0 = std::max(y0, static_cast<float>(clip_->y));
        x1 = std::min(x1, static_cast<float>(clip_->x + clip_->w));
        y1 = std::min(y1, static_cast<float>(clip_->y + clip_->h));
    }
    damage_.Add(x0, y0, x1, y1);
}

void Painter::TouchedPoints(const std::vector<eng::Vec2>& points) {
    // Bounds reads the first point, so an empty list must stop here. Without a kept screen the
    // scan would be wasted.
    if (points.empty() || !keepsScreen_)
        return;
    const eng::Rect b = Bounds(points);
    Touched(b.x, b.y, b.x + b.w, b.y + b.h);
}

eng::Rect Painter::Bounds(const std::vector<eng::Vec2>& points) {
    // Starting from the first point, not from zero, keeps the origin out of the result.
    float x0 = points.front().x, x1 = x0, y0 = points.front().y, y1 = y0;
    for (const eng::Vec2& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Painter::OnScreen() const {
    return SDL_GetRenderTarget(renderer_) == nullptr;
}

void Painter::ExpectCovers(const std::vector<OpaqueCovers::Area>& covers) {
    // Dropping also clears covers still pending from an earlier call, so CoversLeft does not
    // report them.
    if (!software_ || visible_) {
        covers_.Drop();
        return;
    }
    const eng::Vec2 size = OutputSize();
    covers_.Expect(covers, static_cast<int>(size.x), static_cast<int>(size.y));
}

void Painter::PaintedOpaque(const OpaqueCovers::Area& area) {
    // The clip goes along because the part of the area outside it never reached the screen.
    if (covers_.Pending() && OnScreen())
        covers_.Painted(area, clip_ ? &*clip_ : nullptr);
}

void Painter::CopyUncovered(SDL_Texture* texture, const OpaqueCovers::Area& r) {
    // One rectangle serves as source and destination, so the texture must be laid out pixel for
    // pixel like the output.
    const auto copy = [&](const OpaqueCovers::Area& part) {
        const SDL_Rect rect{part.x, part.y, part.w, part.h};
        SDL_RenderCopy(renderer_, texture, &rect, &rect);
    };
    if (!covers_.Pending() || !OnScreen()) {
        copy(r);
        return;
    }
    for (const OpaqueCovers::Area& part : covers_.Uncovered(r))
        copy(part);
    // What was left out still shows what was there before, until its cover is painted.
    for (const OpaqueCovers::Area& c : covers_.pending()) {
        // A cover reaching beyond r counts only for the part this copy would have filled.
        const OpaqueCovers::Area left = OpaqueCovers::Intersection(c, r);
        if (left.w > 0)
            Touched(static_cast<float>(left.x), static_cast<float>(left.y),
                    static_cast<float>(left.x + left.w), static_cast<float>(left.y + left.h));
    }
}

void Painter::FillConvex(const std::vector<eng::Vec2>& corners, eng::Color c) {
    if (corners.size() < 3 || c.a == 0)
        return;
    vertices_.clear();
    for (const eng::Vec2& p : corners)
        vertices_.push_back({{p.x, p.y}, ToSdl(c), {0, 0}});
    indices_.clear();
    // A fan from corner 0: four corners give 0 1 2 and 0 2 3. This fills correctly only for convex
    // shapes, which is why the renderer draws its notched dart as two triangles.
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    TouchedPoints(corners);
}

void Painter::OutlinePolygon(const std::vector<eng::Vec2>& corners, eng::Color c) {
    if (corners.size() < 2 || c.a == 0)
        return;
    std::vector<SDL_FPoint> pts;
    pts.reserve(corners.size() + 1);
    for (const eng::Vec2& p : corners)
        pts.push_back({p.x, p.y});
    // SDL joins consecutive points only, so the first is repeated to close the shape: four corners
    // make five points and four lines.
    pts.push_back(pts.front());
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLinesF(renderer_, pts.data(), static_cast<int>(pts.size()));
    TouchedPoints(corners);
}

void Painter::FillCircle(eng::Vec2 centre, float radius, eng::Color c) {
    if (c.a == 0 || radius <= 0.0f)
        return;
    // At least one pixel, so a circle of radius 0.1 still shows as a dot.
    const int size = std::max(1, static_cast<int>(std::lround(2.0f * radius)));
    SDL_Texture* disc = discs_.Disc(size, c);
    if (!disc) {
        FillConvex(EllipsePoints(centre, {radius, radius}, radius), c);
        return;
    }
    // Diameter 5 centred on 10.5 starts exactly at 8 and ends at 13; centred on 10 it would start
    // at 7.5, which also rounds to 8.
    const int x = static_cast<int>(std::lround(centre.x - size * 0.5f));
    const int y = static_cast<int>(std::lround(centre.y - size * 0.5f));
    const SDL_Rect dst{x, y, size, size};
    SDL_RenderCopy(renderer_, disc, nullptr, &dst);
    Touched(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + size),
            static_cast<float>(y + size));
}

void Painter::DrawTexture(SDL_Texture* texture, float x, float y, int w, int h, eng::Color tint) {
    if (!texture)
        return;
    // The tint stays on the texture after the copy, so it is set on every draw, white included, or
    // the last one would carry over.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    Touched(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
}

void Painter::Clip(const eng::Rect* r) {
    std::optional<SDL_Rect> rect;
    if (visible_)
        rect = SDL_Rect{visible_->x, visible_->y, visible_->w, visible_->h};
    if (r) {
        // The origin rounds down and the size up, so x 10.6 with width 5.2 becomes 10 and 6. A
        // negative size becomes 0.
        SDL_Rect asked{static_cast<int>(std::floor(r->x)), static_cast<int>(std::floor(r->y)),
                       std::max(0, static_cast<int>(std::ceil(r->w))),
                       std::max(0, static_cast<int>(std::ceil(r->h)))};
        SDL_Rect inside = asked;
        // Without overlap the clip becomes an empty rectangle, not null, since null would turn
        // clipping off and let everything through.
        if (rect && !SDL_IntersectRect(&asked, &*rect, &inside))
            inside = {rect->x, rect->y, 0, 0};
        rect = inside;
    }
    SDL_RenderSetClipRect(renderer_, rect ? &*rect : nullptr);
    if (rect)
        clip_ = OpaqueCovers::Area{rect->x, rect->y, rect->w, rect->h};
    else
        clip_.reset();
}

void Painter::ShowOnly(const eng::Rect* area) {
    if (area)
        visible_ = Pixels{static_cast<int>(area->x), static_cast<int>(area->y),
                          static_cast<int>(area->w), static_cast<int>(area->h)};
    else
        visible_.reset();
    // Applies the new limit at once, replacing any clip set before.
    Clip(nullptr);
}

std::vector<eng::Vec2> Painter::EllipsePoints(eng::Vec2 centre, eng::Vec2 radii,
                                              float pixelRadius) {
    // pixelRadius sets only the number of points, so radii may be in world units. Radius 10 gives
    // 8, raised to 12; 50 gives 40; 100 gives 80, cut to 72.
    const int n = std::clamp(static_cast<int>(pixelRadius * 0.8f), 12, 72);
    std::vector<eng::Vec2> pts;
    pts.reserve(n);
    for (int i = 0; i < n; ++i) {
        // i stops short of n, so the first point is not repeated; OutlinePolygon closes the ring
        // itself.
        const float a = 2 * kPi * static_cast<float>(i) / n;
        pts.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
    }
    return pts;
}
