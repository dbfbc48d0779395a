#pragma once

#include <cstdint>
#include <vector>

// An 8-bit image in memory, rows top to bottom, `channels` bytes a pixel (3: RGB, 4: RGBA).
struct PngImage {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;  // width * height * channels bytes, no row padding
};
