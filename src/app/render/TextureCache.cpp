/*
 * Finds or makes the texture for a picture at a given size, tint and piece. Get, Scaled and Cut
 * all end in Find, which asks Info for the picture's size, looks up a key and, on a miss, has
 * Source decode the file and Make build the texture. Decoded pixels last until EndFrame, while
 * what is known of a picture stays as long as the cache. EndFrame has to follow the frame's
 * drawing, because it may destroy textures handed out during it.
 */
#include "app/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "app/render/KeptTextures.h"
#include "platform/core/Log.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/OutsideFile.h"

namespace {

// The bytes of a picture file (a regular file of at most 64 MiB), or none with a log line.
std::string ReadPicture(const std::string& file) {
    try {
        return eng::OutsideFile::Read(file, 64u << 20);
    } catch (const eng::DocumentError& e) {
        eng::Log::Error(std::string("Cannot load the picture ") + e.what());
        return {};
    }
}

// Multiplies every pixel of an RGBA32 surface (R, G, B, A in memory) by the tint.
void Tint(SDL_Surface& s, eng::Color tint) {
    // The factors stand in the byte order of the pixels, so x % 4 picks the right one. Adding 127
    // rounds to the nearest value: 200 tinted by 128 gives 25727 / 255 = 100.
    const unsigned char factor[4] = {tint.r, tint.g, tint.b, tint.a};
    for (int y = 0; y < s.h; ++y) {
        // Rows are found by the pitch, since SDL may pad a row beyond its width * 4 bytes.
        auto* row = static_cast<Uint8*>(s.pixels) + y * s.pitch;
        for (int x = 0; x < s.w * 4; ++x)
            row[x] = static_cast<Uint8>((row[x] * factor[x % 4] + 127) / 255);
    }
}

// A picture with no see-through pixel is copied without blending, which costs the
// software renderer much less for the large ground tiles.
bool Opaque(const SDL_Surface& s) {
    for (int y = 0; y < s.h; ++y) {
        const auto* row = static_cast<const Uint8*>(s.pixels) + y * s.pitch;
        for (int x = 0; x < s.w; ++x) {
            if (row[x * 4 + 3] != 255)
                return false;
        }
    }
    return true;
}

// Find adds this amount and Drop takes it away, so both must use the same formula. A failed
// texture is 0 x 0 and counts nothing.
std::size_t Bytes(const TextureCache::Texture& t) {
    return static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
}

}  // namespace

void TextureCache::SurfaceFree::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::string folder, std::size_t budgetBytes)
    : renderer_(renderer), folder_(std::move(folder)), budget_(budgetBytes) {}

TextureCache::~TextureCache() {
    // The entries hold plain pointers, so they are destroyed by hand. The renderer must still
    // exist here, as SDL destroys its textures along with it.
    for (auto& [key, entry] : textures_) {
        if (entry.texture.texture)
            SDL_DestroyTexture(entry.texture.texture);
    }
}

bool TextureCache::ValidName(const std::string& name) {
    if (name.empty())
        return false;
    // Dots and slashes are refused, so a name such as "../a" fails at its first character.
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

bool TextureCache::Has(const std::string& name) {
    return Info(name) != nullptr;
}

const TextureCache::Texture& TextureCache::Get(const std::string& name, eng::Color tint) {
    return Find(name, tint, 0, 0, Piece{});
}

const TextureCache::Texture& TextureCache::Scaled(const std::string& name, eng::Color tint,
                                                  int width, int height) {
    static const Texture kNone;
    // Zero sizes must stop here: Find takes 0 x 0 as a request for the picture's own size.
    if (width <= 0 || height <= 0)
        return kNone;
    return Find(name, tint, width, height, Piece{});
}

const TextureCache::Texture& TextureCache::Cut(const std::string& name, eng::Color tint, int width,
                                               int height, Piece piece) {
    static const Texture kNone;
    if (width <= 0 || height <= 0 || piece.w <= 0 || piece.h <= 0 || piece.x < 0 || piece.y < 0 ||
        piece.x + piece.w > width || piece.y + piece.h > height)
        return kNone;
    // After the checks above, a piece of full size can only start at 0, 0. Emptying it gives it
    // the same key as Scaled, so the two share one texture.
    if (piece.w == width && piece.h == height)
        piece = Piece{};
    return Find(name, tint, width, height, piece);
}

void TextureCache::EndFrame() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Drop erases the entry, so the next position is taken first.
        auto next = std::next(it);
        if (frame_ - it->second.lastUsed >= kKeepFrames)
            Drop(it);
        it = next;
    }
    // Over the budget (many sizes in a short while, as while a window is being resized): the
    // least recently drawn go first, never one drawn in this frame.
    kept_textures::DropLeastRecent(textures_, frame_, bytes_, budget_,
                                   [this](std::map<Key, Entry>::iterator it) { Drop(it); });
    sources_.clear();
    // Counted up last, so that the ages above are measured against the frame just drawn.
    ++frame_;
}

void TextureCache::Drop(std::map<Key, Entry>::iterator it) {
    if (SDL_Texture* t = it->second.texture.texture) {
        SDL_DestroyTexture(t);
        bytes_ -= Bytes(it->second.texture);
    }
    textures_.erase(it);
}

const TextureCache::Texture& TextureCache::Find(const std::string& name, eng::Color tint, int width,
                                                int height, Piece piece) {
    static const Texture kNone;
    const Known* known = Info(name);
    if (!known)
        return kNone;
    if (width == 0 && height == 0) {
        // The picture's own size is keyed as such, so that Get and Scaled share it.
        width = known->width;
        height = known->height;
    }
    const Key key{name, tint.Packed(), width, height, piece.x, piece.y, piece.w, piece.h};
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        // This can fail for a picture read well before, because its pixels went at a frame's end
        // and the file is read anew. Source then marks it unreadable.
        SDL_Surface* source = Source(name);
        if (!source)
            return kNone;
        Entry entry;
        // A failed Make is stored too, as a null texture, so it is neither tried nor logged again
        // while it is asked for.
        entry.texture = Make(name, *source, tint, width, height, piece);
        bytes_ += Bytes(entry.texture);
        it = textures_.emplace(key, entry).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

const TextureCache::Known* TextureCache::Info(const std::string& name) {
    auto it = known_.find(name);
    if (it == known_.end()) {
        // Source records every new name in known_, readable or not, so the second search finds it.
        Source(name);
        it = known_.find(name);
    }
    return it->second.readable ? &it->second : nullptr;
}

SDL_Surface* TextureCache::Source(const std::string& name) {
    auto it = sources_.find(name);
    if (it != sources_.end())
        return it->second.get();
    if (auto known = known_.find(name); known != known_.end() && !known->second.readable)
        return nullptr;  // reported when it was first read
    Surface rgba;
    const std::string file = folder_ + "/" + name + ".png";
    // The name is checked before the file is opened. The loaded bytes stay in scope through the
    // whole chain, as SDL reads them in place.
    if (!ValidName(name)) {
        eng::Log::Error("The picture name \"" + name +
                        "\" is not a plain name (letters, digits, '_' and '-' only).");
    } else if (const std::string bytes = ReadPicture(file); bytes.empty()) {
        // Refused, and said so.
    } else if (Surface loaded(IMG_Load_RW(
                   SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
               !loaded) {
        eng::Log::Error("Cannot load the picture " + file + ": " + IMG_GetError());
    } else {
        // Tint and Opaque rely on this format, whatever the PNG held.
        rgba.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!rgba)
            eng::Log::Error("Cannot read the pixels of " + file + ": " + SDL_GetError());
    }
    Known& known = known_[name];
    known.readable = rgba != nullptr;
    if (!rgba)
        return nullptr;
    known.width = rgba->w;
    known.height = rgba->h;
    // The map keeps ownership; the pointer is good until EndFrame clears it.
    return sources_.emplace(name, std::move(rgba)).first->second.get();
}

TextureCache::Texture TextureCache::Make(const std::string& name, SDL_Surface& source,
                                         eng::Color tint, int width, int height, Piece piece) {
    Surface pixels(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (pixels) {
        const bool same = width == source.w && height == source.h;
        // Without blending, alpha is copied as it is; blending onto the empty surface would darken
        // see-through pixels.
        SDL_SetSurfaceBlendMode(&source, SDL_BLENDMODE_NONE);
        const int copied = same ? SDL_BlitSurface(&source, nullptr, pixels.get(), nullptr)
                                : SDL_SoftStretchLinear(&source, nullptr, pixels.get(), nullptr);
        if (copied != 0)
            pixels.reset();
    }
    if (pixels && piece.w > 0 && piece.h > 0) {
        // The piece is cut after scaling, as its coordinates are in the scaled picture: x 60, w 40
        // of a width of 100 takes columns 60 to 99.
        Surface cut(
            SDL_CreateRGBSurfaceWithFormat(0, piece.w, piece.h, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_Rect from{piece.x, piece.y, piece.w, piece.h};
        SDL_SetSurfaceBlendMode(pixels.get(), SDL_BLENDMODE_NONE);
        if (cut && SDL_BlitSurface(pixels.get(), &from, cut.get(), nullptr) == 0)
            pixels = std::move(cut);
        else
            pixels.reset();
    }
    SDL_Texture* texture = nullptr;
    if (pixels) {
        // Only the copy is tinted, since the source may serve other tints in this frame. White
        // would change no byte.
        if (tint != kWhite)
            Tint(*pixels, tint);
        texture = SDL_CreateTextureFromSurface(renderer_, pixels.get());
    }
    if (!texture) {
        eng::Log::Error("Cannot make a texture of the picture " + folder_ + "/" + name + ".png (" +
                        std::to_string(width) + " x " + std::to_string(height) +
                        " pixels): " + SDL_GetError());
        return {};
    }
    ++created_;
    // Tested after tinting, so a tint with alpha below 255 makes even a solid picture blend.
    SDL_SetTextureBlendMode(texture, Opaque(*pixels) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return {texture, pixels->w, pixels->h};
}
