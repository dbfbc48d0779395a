#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Widget.h"

struct SDL_Renderer;
struct SDL_Texture;

// Filled and outlined shapes in screen pixels on an SDL renderer, alpha-blended.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);

    SDL_Renderer* sdl() const { return renderer_; }
    eng::Vec2 OutputSize() const;

    void Clear(eng::Color color);
    void FillRect(const eng::Rect& r, eng::Color color);
    void OutlineRect(const eng::Rect& r, eng::Color color, float thickness = 1.0f);
    // Rounded corners of `radius` pixels (clamped to half the shorter side).
    void FillRoundedRect(const eng::Rect& r, float radius, eng::Color color);
    // A convex polygon, corners in order (either way round).
    void FillConvex(const std::vector<eng::Vec2>& corners, eng::Color color);
    void OutlinePolygon(const std::vector<eng::Vec2>& corners, eng::Color color);
    void FillCircle(eng::Vec2 centre, float radius, eng::Color color);
    // A texture tinted by `tint`, its top-left corner at (x, y).
    void DrawTexture(SDL_Texture* texture, float x, float y, int width, int height,
                     eng::Color tint);
    // Later drawing stays inside r; null: the whole output.
    void Clip(const eng::Rect* r);

    // The corners of a circle or ellipse as a polygon, with enough points to look round.
    static std::vector<eng::Vec2> EllipsePoints(eng::Vec2 centre, eng::Vec2 radii,
                                                float pixelRadius);

private:
    SDL_Renderer* renderer_;
};
