// Small image files made in memory for the tests: BMP, ICO and PNG, from a colour per pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_images {

// 0xRRGGBB of the pixel at (x, y), y counted from the top.
using Pixels = std::function<uint32_t(int x, int y)>;

// A 24-bit uncompressed BMP file (rows stored bottom-up, as BMP3 writers do).
std::string bmpFile(int width, int height, const Pixels& pixels);
// An ICO file with one 32-bit image of each size, all in one colour.
std::string icoFile(const std::vector<int>& sizes, uint32_t rgb);
// An 8-bit RGB PNG file (deflate's stored blocks, no compression).
std::string pngFile(int width, int height, const Pixels& pixels);

}  // namespace test_images
