#pragma once

#include <cstdint>
#include <map>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

// Square tiles of one plain colour, for translucent fills on SDL's software renderer: it
// blends a filled rectangle into a 32-bit surface pixel by pixel through its generic code,
// about six times slower than it copies a texture of no alpha channel, with the same colour
// masks as the surface, at a constant alpha. A fill is then a few copies of (parts of) its
// colour's tile. One tile per colour and destination format, dropped once unused for
// kSweepFrames frames.
class FillTiles {
public:
    explicit FillTiles(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~FillTiles();
    FillTiles(const FillTiles&) = delete;
    FillTiles& operator=(const FillTiles&) = delete;

    static constexpr int kSize = 128;
    static constexpr int kSweepFrames = 120;

    // Fills `rect` (whole pixels) with `color` blended at its alpha, onto the renderer's
    // current target; false, with nothing drawn, when the target has no format a tile can
    // match (then fill it another way).
    bool Fill(int x, int y, int w, int h, eng::Color color);
    // Called once a frame; drops the tiles unused for kSweepFrames frames.
    void EndFrame();

    int kept() const { return static_cast<int>(tiles_.size()); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    // The tile's format for the current target: its colour masks with no alpha; 0 if none.
    std::uint32_t TileFormat() const;
    SDL_Texture* Make(eng::Color color, std::uint32_t format) const;

    SDL_Renderer* renderer_;
    std::map<std::uint64_t, Entry> tiles_;  // by format and colour
    std::uint64_t frame_ = 0;
};
