#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "app/render/FontCache.h"
#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

// Rendered and measured texts, so a label that stays the same costs no font work per
// frame. A text's texture is made in the colour it is drawn in (the colour's alpha in its
// pixels), so drawing it is a plain blended copy: SDL's software renderer copies an untinted
// texture about ten times faster than it tints one while copying. Entries unused for a while
// are dropped, and the least recently drawn ones whenever the textures' pixels pass the
// cache's budget.
class TextCache {
public:
    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // About two seconds at 60 frames a second.
    static constexpr long kKeepFrames = 120;
    static constexpr std::size_t kBudgetBytes = 16u << 20;

    TextCache(SDL_Renderer* renderer, FontCache& fonts, std::size_t budgetBytes = kBudgetBytes);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of a text in `color`, to be copied untinted (null texture for an empty text
    // or a missing font). It stays valid until the next EndFrame.
    const Text& Get(const std::string& text, int pixelSize, bool bold, eng::Color color);
    int Measure(const std::string& text, int pixelSize, bool bold);
    // The face's line height at a pixel size.
    int LineHeight(int pixelSize, bool bold);
    // Called once a frame, after drawing: forgets what was not used in the last frames.
    void EndFrame();

    FontCache& fonts() { return fonts_; }
    // How many textures were made so far, how many are kept and their pixels in bytes.
    long created() const { return created_; }
    std::size_t kept() const { return textures_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct Key {
        std::string text;
        int size;
        bool bold;
        unsigned color;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Text text;
        long lastUsed = 0;
    };
    struct Width {
        int width = 0;
        long lastUsed = 0;
    };
    using Textures = std::unordered_map<Key, Entry, KeyHash>;

    Text Make(const std::string& text, int pixelSize, bool bold, eng::Color color);
    void Drop(Textures::iterator it);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::size_t budget_;
    Textures textures_;
    std::unordered_map<Key, Width, KeyHash> widths_;
    long frame_ = 0;
    long created_ = 0;
    std::size_t bytes_ = 0;
};
