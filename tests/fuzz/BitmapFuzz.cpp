// The Linux launcher's reader of its splash bitmap: any bytes as a BMP file. A picture that is accepted has exactly
// its width times height pixels, each a plain 0xRRGGBB colour; nothing is read outside the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "platform/posix/BitmapPixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so a read past its end is one the sanitizer sees.
    std::vector<uint8_t> file(data, data + size);
    platform::BitmapPixels pixels;
    if (!platform::decodeBitmap(file.data(), file.size(), pixels)) return 0;
    FUZZ_CHECK(pixels.width > 0 && pixels.height > 0);
    FUZZ_CHECK(pixels.rgb.size() == static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height));
    for (uint32_t rgb : pixels.rgb) FUZZ_CHECK(rgb <= 0xFFFFFF);
    return 0;
}
