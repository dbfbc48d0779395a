#pragma once

#include <optional>
#include <string>

#include "app/headless/PngImage.h"

// PNG files of screenshots, written and read through SDL_image.
class PngFile {
public:
    // False (with the reason, naming the file, in *error) when the file cannot be written.
    static bool Write(const std::string& path, const PngImage& image, std::string* error);
    // The image as 8-bit RGB (3 channels) or, when the file has alpha, RGBA (4); or nothing,
    // with the reason naming the file in *error, when it is missing or not a readable PNG.
    static std::optional<PngImage> Read(const std::string& path, std::string* error);
};
