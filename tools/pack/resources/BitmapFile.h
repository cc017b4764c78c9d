// A BMP file as the data of a bitmap resource: the file without its 14-byte file header.
#pragma once

#include <cstdint>
#include <string>

namespace pack {

// Checks the headers and returns the info header, colour table and pixels, with any gap before the pixels removed
// (the loader expects the pixels right after the colour table). Throws PackError naming `path` on a broken file.
std::string bitmapResourceData(const std::string& file, const std::string& path);

struct BitmapSize {
    int64_t width, height;  // height without the sign that tells the row order
};

// The checked picture size of a BMP file; throws like bitmapResourceData.
BitmapSize bitmapSize(const std::string& file, const std::string& path);

}  // namespace pack
