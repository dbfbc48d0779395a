#include "app/render/FillTiles.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "app/render/KeptTextures.h"

FillTiles::~FillTiles() {
    for (auto& [key, entry] : tiles_) {
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
    }
}

std::uint32_t FillTiles::TileFormat(bool opaque) const {
    // The target: a texture drawn into, else the window's surface, else one of the
    // software screens, which are RGBA32.
    Uint32 target = SDL_PIXELFORMAT_RGBA32;
    if (SDL_Texture* texture = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(texture, &target, nullptr, nullptr, nullptr);
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
        target = SDL_GetWindowPixelFormat(window);
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (!SDL_PixelFormatEnumToMasks(target, &bits, &r, &g, &b, &a) || bits != 32)
        return 0;
    if (opaque)
        return target;
    const Uint32 format = SDL_MasksToPixelFormatEnum(32, r, g, b, 0);
    return format == SDL_PIXELFORMAT_UNKNOWN ? 0 : format;
}

SDL_Texture* FillTiles::Make(eng::Color color, std::uint32_t format) const {
    SDL_PixelFormat* f = SDL_AllocFormat(format);
    if (!f)
        return nullptr;
    // A row of an odd number of pixels: SDL copies rows whose skips are multiples of 8
    // bytes with streaming stores, which leave the frame out of the cache and cost several
    // times more; with this pitch it copies them with the C library's memcpy.
    constexpr int kRow = kWidth + 1;
    const std::vector<Uint32> pixels(kRow * kHeight,
                                     SDL_MapRGBA(f, color.r, color.g, color.b, 255));
    SDL_FreeFormat(f);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, kRow, kHeight);
    if (!texture)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kRow * static_cast<int>(sizeof(Uint32)));
    return texture;
}

bool FillTiles::Fill(int x, int y, int w, int h, eng::Color color) {
    const bool opaque = color.a == 255;
    const std::uint32_t format = TileFormat(opaque);
    if (format == 0)
        return false;
    const std::uint64_t key = static_cast<std::uint64_t>(format) << 32 |
                              static_cast<std::uint64_t>(color.r) << 16 |
                              static_cast<std::uint64_t>(color.g) << 8 | color.b;
    auto it = tiles_.find(key);
    if (it == tiles_.end())
        it = tiles_.emplace(key, Entry{Make(color, format), 0}).first;
    it->second.lastUsed = frame_;
    SDL_Texture* tile = it->second.texture;
    if (!tile)
        return false;
    SDL_SetTextureBlendMode(tile, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(tile, color.a);
    for (int ty = y; ty < y + h; ty += kHeight) {
        for (int tx = x; tx < x + w; tx += kWidth) {
            const int cw = std::min(kWidth, x + w - tx);
            const int ch = std::min(kHeight, y + h - ty);
            const SDL_Rect src{0, 0, cw, ch};
            const SDL_Rect dst{tx, ty, cw, ch};
            SDL_RenderCopy(renderer_, tile, &src, &dst);
        }
    }
    return true;
}

void FillTiles::EndFrame() {
    kept_textures::SweepUnused(tiles_, frame_, static_cast<std::uint64_t>(kSweepFrames));
    ++frame_;
}
