#pragma once

#include <cstdint>
#include <map>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

// Tiles of one plain colour, for the fills of SDL's software renderer, which a copy
// of a tile does several times faster than SDL's own fill: a translucent fill is blended
// pixel by pixel through SDL's generic code (about six times slower than a copy of a texture
// with the surface's colour masks and no alpha channel, at a constant alpha), and an opaque
// one whose rows do not start on a 16-byte boundary is written with streaming stores that
// cost four times a plain copy of the same pixels. A fill is then a few copies of (parts
// of) its colour's tile. One tile per colour and format, dropped once unused for
// kSweepFrames frames.
class FillTiles {
public:
    explicit FillTiles(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~FillTiles();
    FillTiles(const FillTiles&) = delete;
    FillTiles& operator=(const FillTiles&) = delete;

    // Small enough for the processor's second-level cache (66 KB).
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 64;
    static constexpr int kSweepFrames = 120;

    // Fills the rectangle (whole pixels) with `color`, blended at its alpha unless opaque,
    // onto the renderer's current target; false, with nothing drawn, when the target has no
    // format a tile can match (then fill it another way).
    bool Fill(int x, int y, int w, int h, eng::Color color);
    // Called once a frame; drops the tiles unused for kSweepFrames frames.
    void EndFrame();

    int kept() const { return static_cast<int>(tiles_.size()); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    // The tile's format for the current target: its own for an opaque tile (copied as it
    // is), else its colour masks with no alpha; 0 if none.
    std::uint32_t TileFormat(bool opaque) const;
    SDL_Texture* Make(eng::Color color, std::uint32_t format) const;

    SDL_Renderer* renderer_;
    std::map<std::uint64_t, Entry> tiles_;  // by format and colour
    std::uint64_t frame_ = 0;
};
