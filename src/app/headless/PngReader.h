#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/PngImage.h"

// Reads back the PNG files PngWriter makes: 8-bit RGB or RGBA, not interlaced, image data
// in stored deflate blocks (any row filter). Every chunk CRC and the Adler-32 are checked.
// For checking screenshots; it is not a general PNG decoder.
class PngReader {
public:
    // The image, or nothing with the reason in *error.
    static std::optional<PngImage> Decode(const std::vector<std::uint8_t>& bytes,
                                          std::string* error);
    static std::optional<PngImage> Read(const std::string& path, std::string* error);
};
