#pragma once

#include <string>
#include <tuple>
#include <unordered_map>

#include "app/render/FontCache.h"

struct SDL_Renderer;
struct SDL_Texture;

// Rendered and measured texts, so a label that stays the same costs no font work per
// frame. Textures are white and tinted when drawn. Entries unused for a while are dropped.
class TextCache {
public:
    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    TextCache(SDL_Renderer* renderer, FontCache& fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of a text (null texture for an empty text or a missing font).
    const Text& Get(const std::string& text, int pixelSize, bool bold);
    int Measure(const std::string& text, int pixelSize, bool bold);
    // The face's line height at a pixel size.
    int LineHeight(int pixelSize, bool bold);
    // Called once a frame: forgets what was not used in the last frames.
    void EndFrame();

    FontCache& fonts() { return fonts_; }

private:
    struct Key {
        std::string text;
        int size;
        bool bold;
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

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::unordered_map<Key, Entry, KeyHash> textures_;
    std::unordered_map<Key, Width, KeyHash> widths_;
    long frame_ = 0;
};
