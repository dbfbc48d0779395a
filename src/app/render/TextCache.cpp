#include "app/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>

namespace {
// About two seconds at 60 frames a second.
constexpr long kKeepFrames = 120;
}  // namespace

size_t TextCache::KeyHash::operator()(const Key& k) const {
    return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.size) * 2654435761u) ^
           (k.bold ? 0x9e3779b9u : 0u);
}

TextCache::TextCache(SDL_Renderer* renderer, FontCache& fonts)
    : renderer_(renderer), fonts_(fonts) {}

TextCache::~TextCache() {
    for (auto& [key, entry] : textures_) {
        if (entry.text.texture)
            SDL_DestroyTexture(entry.text.texture);
    }
}

const TextCache::Text& TextCache::Get(const std::string& text, int pixelSize, bool bold) {
    Key key{text, pixelSize, bold};
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        Entry entry;
        TTF_Font* font = fonts_.Get(pixelSize, bold);
        if (font && !text.empty()) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255})) {
                entry.text = {SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
                SDL_FreeSurface(s);
                if (entry.text.texture)
                    SDL_SetTextureBlendMode(entry.text.texture, SDL_BLENDMODE_BLEND);
            }
        }
        it = textures_.emplace(std::move(key), entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.text;
}

int TextCache::Measure(const std::string& text, int pixelSize, bool bold) {
    if (text.empty())
        return 0;
    Key key{text, pixelSize, bold};
    auto it = widths_.find(key);
    if (it == widths_.end()) {
        int w = 0, h = 0;
        if (TTF_Font* font = fonts_.Get(pixelSize, bold))
            TTF_SizeUTF8(font, text.c_str(), &w, &h);
        it = widths_.emplace(std::move(key), Width{w, 0}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.width;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = fonts_.Get(pixelSize, bold);
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

void TextCache::EndFrame() {
    // Sweeping every frame would cost more than the few textures it frees.
    if (++frame_ % 30 != 0)
        return;
    std::erase_if(textures_, [&](auto& kv) {
        if (frame_ - kv.second.lastUsed <= kKeepFrames)
            return false;
        if (kv.second.text.texture)
            SDL_DestroyTexture(kv.second.text.texture);
        return true;
    });
    std::erase_if(widths_, [&](auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}
