#pragma once

#include <cstdint>
#include <vector>

#include "app/render/OpaqueCovers.h"
#include "platform/core/Math.h"

class Painter;
struct SDL_Renderer;
struct SDL_Texture;

// The town's drawing kept from one frame to the next: the leading shapes (in drawing order)
// that stood still, through a camera that stood still, are drawn once into a texture of the
// screen's size, and while they stay so a frame copies that texture in place of drawing
// them again. Each shape is known by a key of everything its drawing depends on; a change of
// any key in the kept run, or of the camera, draws directly again.
class TownLayer {
public:
    explicit TownLayer(Painter& painter);
    ~TownLayer();
    TownLayer(const TownLayer&) = delete;
    TownLayer& operator=(const TownLayer&) = delete;

    // Fewer shapes standing still than this are drawn directly: a copy of the screen would
    // cost more than they do.
    static constexpr int kMinShapes = 16;

    // What to do this frame, given the camera's key and the shapes' keys in drawing order.
    struct Plan {
        int kept = 0;      // leading shapes already in the texture: copy it, skip them
        int toRecord = 0;  // else leading shapes to draw into it first (Record / Finish)
    };
    Plan Begin(std::uint64_t camera, const std::vector<std::uint64_t>& shapes, int width,
               int height);
    // Sends the drawing to the texture (for the shapes of Plan::toRecord); false when the
    // renderer cannot draw into a texture, and nothing is kept.
    bool Record();
    // Back to the screen after Record, with the texture copied onto it.
    void Finish();
    // Copies the kept texture onto the screen, but for the painter's expected covers; onto a
    // screen that keeps its pixels and showed this texture last, only where the painter
    // drew something else since (its damage).
    void Copy();

private:
    bool MakeTexture(int width, int height);

    Painter& painter_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    std::uint64_t camera_ = 0;           // last frame's
    std::vector<std::uint64_t> shapes_;  // last frame's
    int kept_ = 0;                       // leading entries of shapes_ in the texture
    bool unusable_ = false;              // the renderer has no texture targets
    bool onScreen_ = false;              // the texture as it is now was copied onto the screen
    std::vector<OpaqueCovers::Area> restore_;  // Copy's, reused
};
