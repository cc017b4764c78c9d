// A BMP file as the data of a bitmap resource: the file without its 14-byte file header.
#pragma once

#include <string>

namespace pack {

// Checks the headers and returns the info header, colour table and pixels, with any gap before the pixels removed
// (the loader expects the pixels right after the colour table). Throws PackError naming `path` on a broken file.
std::string bitmapResourceData(const std::string& file, const std::string& path);

}  // namespace pack
