#include "app/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <utility>

#include "platform/core/Log.h"

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A picture with no see-through pixel is copied without blending, which costs the
// software renderer much less for the large ground tiles.
bool Opaque(const SDL_Surface& s) {
    for (int y = 0; y < s.h; ++y) {
        const auto* row = static_cast<const Uint8*>(s.pixels) + y * s.pitch;
        for (int x = 0; x < s.w; ++x) {
            // RGBA32 is R, G, B, A in memory whatever the byte order.
            if (row[x * 4 + 3] != 255)
                return false;
        }
    }
    return true;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::string folder)
    : renderer_(renderer), folder_(std::move(folder)) {}

TextureCache::~TextureCache() {
    for (auto& [name, t] : textures_) {
        if (t.texture)
            SDL_DestroyTexture(t.texture);
    }
}

bool TextureCache::ValidName(const std::string& name) {
    if (name.empty())
        return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

const TextureCache::Texture& TextureCache::Get(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end())
        it = textures_.emplace(name, Load(name)).first;
    return it->second;
}

TextureCache::Texture TextureCache::Load(const std::string& name) {
    if (!ValidName(name)) {
        eng::Log::Error("The picture name \"" + name +
                        "\" is not a plain name (letters, digits, '_' and '-' only).");
        return {};
    }
    const std::string file = folder_ + "/" + name + ".png";
    Surface loaded(IMG_Load(file.c_str()));
    if (!loaded) {
        eng::Log::Error("Cannot load the picture " + file + ": " + IMG_GetError());
        return {};
    }
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    SDL_Texture* texture = rgba ? SDL_CreateTextureFromSurface(renderer_, rgba.get()) : nullptr;
    if (!texture) {
        eng::Log::Error("Cannot make a texture of " + file + ": " + SDL_GetError());
        return {};
    }
    ++created_;
    SDL_SetTextureBlendMode(texture, Opaque(*rgba) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return {texture, rgba->w, rgba->h};
}
