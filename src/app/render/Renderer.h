#pragma once

#include "app/render/FontCache.h"
#include "app/render/KeptCanvas.h"
#include "app/render/OpaqueCovers.h"
#include "app/render/Painter.h"
#include "app/render/PicturePainter.h"
#include "app/render/PointerAndCaret.h"
#include "app/render/ScreenGuiPainter.h"
#include "app/render/SpritePainter.h"
#include "app/render/TextCache.h"
#include "app/render/TextPainter.h"
#include "app/render/TextureCache.h"
#include "app/render/TownLayer.h"
#include "app/render/WidgetPainter.h"
#include "app/render/WorldLabels.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace eng {
class Camera;
class ScreenMarker;
class ShapeRenderer;
class Widget;
class World;
}  // namespace eng

// Draws one frame of the world onto an SDL renderer (a window's or a software surface's):
// the town through the first enabled, shown camera (its background, then every shown shape
// by `order`, as its picture where it has one; the leading ones that stand still copied from
// the TownLayer: on a screen that keeps its pixels, only where something else was drawn since;
// never under the banners' frames, which are painted over it), the navigation markers, the
// labels over the town (WorldLabels), then the interface in drawing order (a kept canvas
// copied from its CanvasLayer while it stays the same), with the immediate-mode pass (GuiPass)
// between the game's canvases and the device's own views.
// The caller presents the frame.
class Renderer {
public:
    Renderer(SDL_Renderer* renderer, FontCache& fonts);

    void Draw(const eng::World& world, const PointerAndCaret& view = {});
    // The screen was drawn on other than through this renderer: the next frame draws all of
    // it (a software screen otherwise keeps what it showed).
    void ForgetScreen() { painter_.damage().All(); }
    eng::Vec2 OutputSize() const { return painter_.OutputSize(); }
    const ScreenGuiPainter& gui() const { return gui_; }
    ScreenGuiPainter& gui() { return gui_; }
    // Where the last frame's labels over the town went (for checks that none overlap).
    const std::vector<eng::Rect>& labelBoxes() const { return labels_.drawn(); }
    const std::vector<std::string>& labelTexts() const { return labels_.drawnTexts(); }
    // The edge markers' darts of the last frame: where each sits and its label's text.
    struct Dart {
        eng::Vec2 at;
        std::string text;
    };
    const std::vector<Dart>& darts() const { return darts_; }
    // A short line on a dark plate over everything drawn so far, where it covers none of the
    // controls shown and no banner (NotePlate).
    void DrawNote(const eng::World& world, const std::string& text);
    // Where a note of `size` pixels goes: low in the middle if that is clear, else the first
    // clear place from the top down, else low in the middle anyway.
    static eng::Rect NotePlate(const eng::World& world, eng::Vec2 screen, eng::Vec2 size);
    // While the world's preference store fails to save, Draw ends with this warning: a small
    // red strip at the top centre, just under the device's safe area, over everything.
    static constexpr const char* kSaveWarning = "Progress is not being saved";
    static constexpr eng::Color kSaveWarningPlate{170, 24, 24, 240};
    // The pictures' textures, for benchmarks to see what the town's drawing keeps.
    const TextureCache& textures() const { return textures_; }

    // Everything a shape's drawing depends on, and the camera's view, as keys (TownLayer,
    // FrameSignature).
    static std::uint64_t DrawingKey(const eng::ShapeRenderer& shape);
    static std::uint64_t CameraKey(const eng::Camera& camera, eng::Vec2 screen);

    static constexpr eng::Color kNoCamera{24, 26, 32, 255};
    // The light ring and the dark edge of the navigation markers.
    static constexpr eng::Color kRim{250, 250, 250, 255};
    static constexpr eng::Color kShade{30, 30, 30, 230};

private:
    // The town, its markers and labels, and the interface.
    void DrawLayers(const eng::World& world, const std::vector<eng::Widget*>& order,
                    const PointerAndCaret& view, eng::Vec2 screen);
    void DrawTown(const eng::World& world, eng::Vec2 screen);
    void DrawMarkers(const eng::World& world, eng::Vec2 screen);
    void DrawPin(const eng::ScreenMarker& marker);
    void DrawEdgeMarker(const eng::ScreenMarker& marker, eng::Vec2 screen,
                        const std::vector<eng::Rect>& covered);
    static std::vector<eng::Rect> HudRects(const eng::World& world, eng::Vec2 screen);
    // The banners: the ad network's views and their "AD" frames.
    static std::vector<eng::Rect> BannerRects(const eng::World& world);
    // Whether the thing a marker marks (its shape) shows on the screen, at least in part.
    static bool TargetOnScreen(const eng::World& world, const eng::ScreenMarker& marker,
                               eng::Vec2 screen);
    std::vector<eng::Rect> TextRects(const eng::World& world, bool onTownOnly);
    static std::string CaptionOf(const eng::ScreenMarker& marker);
    static bool Covered(eng::Vec2 point, const std::vector<eng::Rect>& rects);
    void DrawInterface(const eng::World& world, const std::vector<eng::Widget*>& order,
                       const PointerAndCaret& view);
    void DrawWidget(const eng::Widget& widget, const PointerAndCaret& view);
    void DrawSaveWarning(const eng::World& world, eng::Vec2 screen);

    Painter painter_;
    TextCache cache_;
    TextPainter text_;
    WidgetPainter widgets_;
    ScreenGuiPainter gui_;
    PicturePainter pictures_;
    WorldLabels labels_;
    std::vector<Dart> darts_;
    TextureCache textures_;
    SpritePainter sprites_;
    TownLayer layer_;
    KeptCanvas kept_{painter_};
    std::vector<std::uint64_t> shapeKeys_;    // this frame's, reused
    std::vector<OpaqueCovers::Area> covers_;  // this frame's, reused
};
