/*
 * Opens fonts on demand, one for each clamped pixel size and weight, and lends out pointers that
 * the map owns until the destructor closes them.
 */
#include "app/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>

FontCache::FontCache(std::string regularPath, std::string boldPath)
    : regularPath_(std::move(regularPath)), boldPath_(std::move(boldPath)) {}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) {
        if (font)
            TTF_CloseFont(font);
    }
}

bool FontCache::Check(std::string* error) {
    // Trying both weights at size 16 also fills the cache: a later Get at 16 returns the same font
    // without opening the file again.
    for (bool bold : {false, true}) {
        if (!Get(16, bold)) {
            if (error)
                *error = "cannot open the font " + (bold ? boldPath_ : regularPath_) + " (" +
                         TTF_GetError() + "); install fonts-dejavu-core";
            return false;
        }
    }
    return true;
}

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
    // Clamping comes before the key is made, so requests for 2 and 4 share one entry.
    const int size = std::clamp(pixelSize, 4, 400);
    const auto key = std::make_pair(size, bold);
    if (auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), size);
    if (font)
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A failure is kept too, so a missing file is not retried every frame.
    fonts_[key] = font;
    return font;
}
