/*
 * Makes filled, smooth-edged discs as textures and keeps them by size and colour. Disc looks the
 * key up, has Make draw the pixels on a miss, and stamps the entry with the current frame;
 * EndFrame uses those stamps to sweep out unused entries. The textures belong to this object, so
 * it must be destroyed before the renderer, and callers must not free them.
 */
#include "app/render/DiscTextures.h"

#include <SDL.h>

#include <vector>

#include "app/render/KeptTextures.h"

namespace {

// Coverage is sampled on a 4 x 4 grid inside each pixel.
constexpr int kSamples = 4;

// Size fills the upper 32 bits and the colour the lower: size 2 with r 1, g 0, b 0, a 255 gives
// 0x2010000FF. Disc rejects sizes below 1 first.
std::uint64_t KeyOf(int size, eng::Color c) {
    return (static_cast<std::uint64_t>(size) << 32) | (static_cast<std::uint64_t>(c.r) << 24) |
           (static_cast<std::uint64_t>(c.g) << 16) | (static_cast<std::uint64_t>(c.b) << 8) | c.a;
}

}  // namespace

DiscTextures::~DiscTextures() {
    for (auto& [key, entry] : discs_) {
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
    }
}

SDL_Texture* DiscTextures::Disc(int size, eng::Color color) {
    if (size <= 0 || size > kMaxSize)
        return nullptr;
    const std::uint64_t key = KeyOf(size, color);
    auto it = discs_.find(key);
    // A failed creation is stored as a null texture too, so it is not tried again while the entry
    // stays.
    if (it == discs_.end())
        it = discs_.emplace(key, Entry{Make(size, color), 0}).first;
    it->second.lastUsed = frame_;
    return it->second.texture;
}

SDL_Texture* DiscTextures::Make(int size, eng::Color color) const {
    std::vector<eng::Color> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float radius = static_cast<float>(size) * 0.5f;
    const float radius2 = radius * radius;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                const float dy = static_cast<float>(y) + (sy + 0.5f) / kSamples - radius;
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float dx = static_cast<float>(x) + (sx + 0.5f) / kSamples - radius;
                    inside += dx * dx + dy * dy <= radius2;
                }
            }
            // Adding half the sample count rounds to nearest: at size 1 the four corner samples
            // fall outside, so 12 of 16 count and alpha 255 becomes 3068 / 16 = 191.
            const int alpha = (color.a * inside + kSamples * kSamples / 2) / (kSamples * kSamples);
            pixels[static_cast<size_t>(y * size + x)] = {color.r, color.g, color.b,
                                                         static_cast<unsigned char>(alpha)};
        }
    }
    // RGBA32 is R, G, B, A in memory whatever the byte order: the layout of eng::Color.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), size * static_cast<int>(sizeof(eng::Color)));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void DiscTextures::EndFrame() {
    // The sweep runs before the frame number advances, so discs used in this frame still carry the
    // current number.
    kept_textures::SweepUnused(discs_, frame_, static_cast<std::uint64_t>(kSweepFrames));
    ++frame_;
}
