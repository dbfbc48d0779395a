#pragma once

#include <cstdint>
#include <map>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

// Antialiased filled discs as textures, one per size and colour, drawn the first time they
// are asked for and kept while they are used: the corners of rounded rectangles (a quarter
// each) and round dots are then copies. A disc not asked for during a whole sweep period is
// dropped, so a cache that saw many sizes (a window being resized) shrinks again.
class DiscTextures {
public:
    explicit DiscTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~DiscTextures();
    DiscTextures(const DiscTextures&) = delete;
    DiscTextures& operator=(const DiscTextures&) = delete;

    // A square texture `size` pixels wide holding a disc that touches its four sides, in
    // `color` (its alpha times the pixel's coverage); null when SDL cannot make it.
    SDL_Texture* Disc(int size, eng::Color color);
    // Called once a frame; drops the discs unused for kSweepFrames frames.
    void EndFrame();

    int kept() const { return static_cast<int>(discs_.size()); }

    static constexpr int kSweepFrames = 120;
    // Larger discs are not worth keeping (nothing in the game asks for them).
    static constexpr int kMaxSize = 512;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    SDL_Texture* Make(int size, eng::Color color) const;

    SDL_Renderer* renderer_;
    std::map<std::uint64_t, Entry> discs_;  // by size and colour
    std::uint64_t frame_ = 0;
};
