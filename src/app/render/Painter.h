#pragma once

#include <optional>
#include <vector>

#include "app/render/DiscTextures.h"
#include "app/render/FillTiles.h"
#include "app/render/OpaqueCovers.h"
#include "app/render/ScreenDamage.h"
#include "platform/core/Math.h"
#include "platform/ui/Widget.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

// Filled and outlined shapes in screen pixels on an SDL renderer, alpha-blended. Rounded
// rectangles and circles are copies of kept disc textures (DiscTextures) and plain fills, so
// a still panel costs about a copy and no call allocates once its disc exists. On a software
// renderer a fill is copied from a kept tile of its colour (FillTiles).
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    eng::Vec2 OutputSize() const;

    void Clear(eng::Color color);
    void FillRect(const eng::Rect& r, eng::Color color);
    void OutlineRect(const eng::Rect& r, eng::Color color, float thickness = 1.0f);
    // Rounded corners of `radius` pixels (clamped to half the shorter side); the rectangle and
    // the radius are rounded to whole pixels.
    void FillRoundedRect(const eng::Rect& r, float radius, eng::Color color);
    // A convex polygon, corners in order (either way round).
    void FillConvex(const std::vector<eng::Vec2>& corners, eng::Color color);
    void OutlinePolygon(const std::vector<eng::Vec2>& corners, eng::Color color);
    // Its centre and diameter rounded to whole pixels (half pixels for the centre of an odd
    // diameter), antialiased.
    void FillCircle(eng::Vec2 centre, float radius, eng::Color color);
    // A texture tinted by `tint`, its top-left corner at (x, y). Untinted is much the
    // quickest on a software renderer.
    void DrawTexture(SDL_Texture* texture, float x, float y, int width, int height,
                     eng::Color tint = {255, 255, 255, 255});
    // Later drawing stays inside r; null: the whole output (within ShowOnly's area).
    void Clip(const eng::Rect* r);
    // Later drawing stays inside `area` (whole pixels), clips included, as the part of the
    // screen not covered by what is drawn last; null: the whole output again.
    void ShowOnly(const eng::Rect* area);
    // What is painted opaque later in the frame on a software renderer (OpaqueCovers): the
    // fills and copies of whole layers leave it out while it waits to be painted.
    void ExpectCovers(const std::vector<OpaqueCovers::Area>& covers);
    // `area` was painted opaque onto the screen (within the clip).
    void PaintedOpaque(const OpaqueCovers::Area& area);
    // Whether a cover expected this frame was not painted, and the frame is wrong under it.
    bool CoversLeft() const { return covers_.Pending(); }
    void DropCovers() { covers_.Drop(); }
    // Copies `r` of `texture` to the same place on the output, but for the expected covers.
    void CopyUncovered(SDL_Texture* texture, const OpaqueCovers::Area& r);
    // On a software renderer without a window (a memory surface: screenshots, benches) the
    // screen keeps its pixels from one frame to the next, and what is drawn on it is
    // recorded (damage), so the town's layer is copied back only where something else was.
    bool KeepsScreen() const { return keepsScreen_; }
    ScreenDamage& damage() { return damage_; }
    // Something was drawn on the screen within these bounds (ignored while drawing into a
    // texture).
    void Touched(float x0, float y0, float x1, float y1);
    // Called once a frame: lets go of the discs and tiles no longer drawn.
    void EndFrame() {
        discs_.EndFrame();
        tiles_.EndFrame();
    }
    const DiscTextures& discs() const { return discs_; }
    const FillTiles& tiles() const { return tiles_; }

    // The smallest upright rectangle around the points (at least one).
    static eng::Rect Bounds(const std::vector<eng::Vec2>& points);
    // The corners of a circle or ellipse as a polygon, with enough points to look round.
    static std::vector<eng::Vec2> EllipsePoints(eng::Vec2 centre, eng::Vec2 radii,
                                                float pixelRadius);

private:
    void CopyPart(SDL_Texture* texture, int sx, int sy, int x, int y, int w, int h);
    // A fill from the kept tiles, but for the expected covers; false without a tile.
    bool FillTiled(const OpaqueCovers::Area& area, eng::Color c);
    // Touched for the bounds of the points.
    void TouchedPoints(const std::vector<eng::Vec2>& points);
    // Whether drawing now goes to the screen, where the covers are (not to a kept texture).
    bool OnScreen() const;

    SDL_Renderer* renderer_;
    bool software_ = false;
    bool keepsScreen_ = false;
    DiscTextures discs_;
    FillTiles tiles_;
    // Reused by FillConvex, so drawing a polygon allocates nothing once they have grown.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    struct Pixels {
        int x, y, w, h;
    };
    std::optional<Pixels> visible_;           // ShowOnly's
    std::optional<OpaqueCovers::Area> clip_;  // Clip's, as set on the renderer
    OpaqueCovers covers_;
    ScreenDamage damage_;
};
