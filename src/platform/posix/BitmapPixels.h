// The pixels of a BMP file (the splash bitmap as the builder stores it on ELF launchers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct BitmapPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, rows top-down
};

// Uncompressed, bit-field and run-length encoded BMPs of 1, 4, 8, 16, 24 and 32 bits; false for anything else or a
// file too short for its pixels.
bool decodeBitmap(const void* file, size_t size, BitmapPixels& pixels);

}  // namespace platform
