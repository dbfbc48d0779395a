#pragma once

#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

// The art's pictures (PNG files in one folder) as textures of one renderer: each is loaded
// at its first use and kept until the cache goes, so drawing a frame creates no texture. A
// picture that cannot be loaded is reported once and then stays missing.
class TextureCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    TextureCache(SDL_Renderer* renderer, std::string folder);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture `name` (its file name without ".png"); a null texture when it is missing.
    const Texture& Get(const std::string& name);
    // How many textures the cache has made so far.
    long created() const { return created_; }

    // Picture names are plain words (letters, digits, '_' and '-'), so one named in a scene
    // can never reach a file outside the folder.
    static bool ValidName(const std::string& name);

private:
    Texture Load(const std::string& name);

    SDL_Renderer* renderer_;
    std::string folder_;
    std::unordered_map<std::string, Texture> textures_;
    long created_ = 0;
};
