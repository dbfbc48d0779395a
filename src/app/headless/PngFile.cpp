/*
 * Converts between PngImage and PNG files through SDL surfaces. Writing wraps the caller's pixels
 * in a surface without copying them and lets SDL_image encode it. Reading goes the other way: the
 * decoded surface is converted to plain RGB or RGBA and copied row by row into a tightly packed
 * image. Each failure puts a reason naming the file in the caller's error string, if one was
 * given.
 */
#include "app/headless/PngFile.h"

#include "app/headless/SdlHandles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace {

using Surface = SurfaceHandle;

// Returning false lets Write report and return in one statement; Read ignores the result and
// returns nullopt itself.
bool Fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

}  // namespace

bool PngFile::Write(const std::string& path, const PngImage& image, std::string* error) {
    // SDL is given a bare pointer and trusts the sizes, so a short buffer would be read past its
    // end. A 2 x 2 RGBA image must hold exactly 16 bytes.
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() !=
            static_cast<size_t>(image.width) * image.height * static_cast<size_t>(image.channels))
        return Fail(error, "cannot write " + path + ": the image's size and pixels do not agree");
    // These formats name the byte order in memory (R, G, B, then A) on either endianness, which
    // matches PngImage.
    const Uint32 format = image.channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    // SDL only reads the pixels here; the surface does not own them.
    Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height,
        8 * image.channels, image.width * image.channels, format));
    if (!surface)
        return Fail(error, "cannot write " + path + ": " + SDL_GetError());
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0)
        return Fail(error, "cannot write " + path + ": " + IMG_GetError());
    return true;
}

std::optional<PngImage> PngFile::Read(const std::string& path, std::string* error) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        Fail(error, "cannot read " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    // The check puts the read position back, so the load below starts at the signature again.
    if (!IMG_isPNG(file)) {
        SDL_RWclose(file);
        Fail(error, "cannot read " + path + ": not a PNG file");
        return std::nullopt;
    }
    // The 1 hands the file over to SDL_image, which closes it whether or not loading succeeds;
    // closing it here too would be a double close.
    Surface loaded(IMG_LoadTyped_RW(file, 1, "PNG"));
    if (!loaded) {
        Fail(error, "cannot read " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || loaded->format->Amask;
    PngImage image;
    image.width = loaded->w;
    image.height = loaded->h;
    image.channels = alpha ? 4 : 3;
    Surface converted(SDL_ConvertSurfaceFormat(
        loaded.get(), alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0));
    if (!converted) {
        Fail(error, "cannot read " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    // Surface rows may be padded, so they are stepped by pitch and only rowBytes are taken: 5 RGB
    // pixels are 15 bytes, in a row that may occupy 16.
    const size_t rowBytes = static_cast<size_t>(image.width) * image.channels;
    image.pixels.resize(rowBytes * image.height);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.pixels.data() + rowBytes * y,
                    static_cast<const std::uint8_t*>(converted->pixels) + converted->pitch * y,
                    rowBytes);
    }
    return image;
}
