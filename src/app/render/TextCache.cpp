/*
 * Turns texts into textures with SDL_ttf and remembers both textures and widths from frame to
 * frame. Get has Make render a text on a miss, while Measure asks the font for a width without
 * making a texture. Both stamp the entry with the current frame, and EndFrame goes by those stamps
 * when it drops entries. The byte count grows in Get and shrinks in Drop, so the two must stay in
 * step.
 */
#include "app/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "app/render/KeptTextures.h"

namespace {

std::size_t Bytes(const TextCache::Text& t) {
    return static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
}

// Gives a white text of SDL_ttf (ARGB8888, its coverage in the alpha) the colour: the very
// values a copy tinted by SDL's colour and alpha modulation would blend.
void Colour(SDL_Surface& s, eng::Color c) {
    const Uint32 rgb = static_cast<Uint32>(c.r) << 16 | static_cast<Uint32>(c.g) << 8 | c.b;
    for (int y = 0; y < s.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x) {
            // The coverage is scaled by the colour's alpha in whole numbers: coverage 128 at alpha
            // 204 gives 26112 / 255, cut to 102.
            const Uint32 alpha = (row[x] >> 24) * c.a / 255;
            row[x] = alpha << 24 | rgb;
        }
    }
}

}  // namespace

size_t TextCache::KeyHash::operator()(const Key& k) const {
    return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.size) * 2654435761u) ^
           (k.bold ? 0x9e3779b9u : 0u) ^ (static_cast<size_t>(k.color) * 0x100000001b3ull);
}

TextCache::TextCache(SDL_Renderer* renderer, FontCache& fonts, std::size_t budgetBytes)
    : renderer_(renderer), fonts_(fonts), budget_(budgetBytes) {}

TextCache::~TextCache() {
    // The textures are the cache's own but the renderer is not, so it must still exist here.
    for (auto& [key, entry] : textures_) {
        if (entry.text.texture)
            SDL_DestroyTexture(entry.text.texture);
    }
}

const TextCache::Text& TextCache::Get(const std::string& text, int pixelSize, bool bold,
                                      eng::Color color) {
    Key key{text, pixelSize, bold, color.Packed()};
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        // A failed or empty text is kept too, with a null texture and no bytes, so it is not tried
        // again in each frame that asks for it.
        Entry entry{Make(text, pixelSize, bold, color), 0};
        bytes_ += Bytes(entry.text);
        it = textures_.emplace(std::move(key), entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.text;
}

TextCache::Text TextCache::Make(const std::string& text, int pixelSize, bool bold,
                                eng::Color color) {
    TTF_Font* font = fonts_.Get(pixelSize, bold);
    if (!font || text.empty())
        return {};
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
    // Colour reads the pixels as 32-bit ARGB, so another format is converted first.
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = converted;
    }
    if (!s)
        return {};
    Colour(*s, color);
    Text made{SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
    SDL_FreeSurface(s);
    // The size is given up along with the texture: Drop subtracts bytes only where there is a
    // texture, so a size without one would stay in the count.
    if (!made.texture)
        return {};
    ++created_;
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    return made;
}

int TextCache::Measure(const std::string& text, int pixelSize, bool bold) {
    if (text.empty())
        return 0;
    // A width does not depend on the colour, so a fixed 0 lets one entry serve them all.
    Key key{text, pixelSize, bold, 0};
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

void TextCache::Drop(Textures::iterator it) {
    if (it->second.text.texture) {
        SDL_DestroyTexture(it->second.text.texture);
        bytes_ -= Bytes(it->second.text);
    }
    textures_.erase(it);
}

void TextCache::EndFrame() {
    ++frame_;
    // Over the budget (a page of texts that change all the time): the least recently drawn go
    // first, never one drawn in the frame just ended.
    kept_textures::DropLeastRecent(textures_, frame_ - 1, bytes_, budget_,
                                   [this](Textures::iterator it) { Drop(it); });
    // Sweeping every frame would cost more than the few textures it frees.
    if (frame_ % 30 != 0)
        return;
    // Drop erases the entry, so the next iterator is taken beforehand. A text last drawn in frame
    // 10 survives the sweep at 120 and goes at 150, its age then being 140.
    for (auto it = textures_.begin(); it != textures_.end();) {
        auto next = std::next(it);
        if (frame_ - it->second.lastUsed > kKeepFrames)
            Drop(it);
        it = next;
    }
    std::erase_if(widths_, [&](auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}
