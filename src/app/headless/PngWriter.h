#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/headless/PngImage.h"

// Writes PNG files without a compression library: the image data goes into the zlib
// stream as "stored" (uncompressed) deflate blocks, so files are large but exact and any
// PNG reader opens them.
class PngWriter {
public:
    static std::vector<std::uint8_t> Encode(const PngImage& image);
    // False (with the reason in *error) when the file cannot be written.
    static bool Write(const std::string& path, const PngImage& image, std::string* error);
};
