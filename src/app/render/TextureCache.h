#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

// The art's pictures (PNG files in one folder) as textures of one renderer. A picture is
// read when a texture of it is to be made; its decoded pixels are let go at the end of the
// frame (the textures hold what is drawn), and only its size and whether it can be read are
// kept, so it is read again only for a size, tint or piece not made before. Each tint, each drawn
// size and each cut piece of it (the last repeat of a tiled sprite) becomes a texture of its own,
// made once, because the software renderer copies a whole texture at its own size and colours many
// times faster than it scales, tints or cuts one while drawing. A texture not drawn for kKeepFrames
// frames (an old size after a zoom or a resize) is dropped, and so are the least recently
// drawn ones whenever the textures' pixels pass the cache's budget. A picture that cannot be
// loaded is reported once and then stays missing.
class TextureCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // A rectangle in a picture's pixels, from its top left corner.
    struct Piece {
        int x = 0, y = 0, w = 0, h = 0;
    };

    static constexpr eng::Color kWhite{255, 255, 255, 255};
    static constexpr long kKeepFrames = 600;
    static constexpr std::size_t kBudgetBytes = 64u << 20;

    TextureCache(SDL_Renderer* renderer, std::string folder,
                 std::size_t budgetBytes = kBudgetBytes);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Whether the picture `name` (its file name without ".png") can be drawn; reads it at the
    // first call and makes no texture.
    bool Has(const std::string& name);
    // The picture multiplied by `tint`, at its own size; a null texture when it is missing.
    // Every texture returned stays valid until the next EndFrame.
    const Texture& Get(const std::string& name, eng::Color tint = kWhite);
    // The same, smoothly scaled to width x height pixels.
    const Texture& Scaled(const std::string& name, eng::Color tint, int width, int height);
    // `piece` of the picture scaled to width x height; a null texture when the piece does not
    // lie inside the scaled picture.
    const Texture& Cut(const std::string& name, eng::Color tint, int width, int height,
                       Piece piece);
    // Called once a frame, after drawing: drops the textures no longer drawn and the decoded
    // pictures.
    void EndFrame();

    // How many textures the cache has made so far, and how many it holds now.
    long created() const { return created_; }
    std::size_t kept() const { return textures_.size(); }
    // The pixels of the textures it holds now, in bytes.
    std::size_t bytes() const { return bytes_; }

    // A plain name (letters, digits, '_' and '-', not empty) that, with ".png" added, names
    // a file in the folder and can never reach a file outside it.
    static bool ValidName(const std::string& name);

private:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const;
    };
    using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
    // Picture, tint, scaled width and height, piece x, y, w, h (a piece 0 x 0: all of it).
    using Key = std::tuple<std::string, unsigned, int, int, int, int, int, int>;
    struct Entry {
        Texture texture;
        long lastUsed = 0;
    };

    // What is known of a picture once it was read: whether it can be, and its size.
    struct Known {
        bool readable = false;
        int width = 0, height = 0;
    };

    // The picture as read from its file, in RGBA32 (null when it cannot be read), until the
    // frame's end.
    SDL_Surface* Source(const std::string& name);
    // Null when the picture cannot be read; reads it the first time only.
    const Known* Info(const std::string& name);
    const Texture& Find(const std::string& name, eng::Color tint, int width, int height,
                        Piece piece);
    Texture Make(const std::string& name, SDL_Surface& source, eng::Color tint, int width,
                 int height, Piece piece);
    void Drop(std::map<Key, Entry>::iterator it);

    SDL_Renderer* renderer_;
    std::string folder_;
    std::size_t budget_;
    std::unordered_map<std::string, Surface> sources_;  // this frame's
    std::unordered_map<std::string, Known> known_;
    std::map<Key, Entry> textures_;
    long created_ = 0;
    long frame_ = 0;
    std::size_t bytes_ = 0;
};
