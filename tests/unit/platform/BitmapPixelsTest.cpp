// Reading the splash bitmap on Linux: every BMP layout an image tool writes (and the builder accepts) gives back
// the pixels it was made from; damaged files are refused without reading past their end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "platform/posix/BitmapPixels.h"

namespace {

// Seven pixels of three bytes make 21, so each 24-bit row is padded to 24 bytes.
constexpr int kWidth = 7, kHeight = 5;  // an odd width: rows carry padding

// Colours that every layout holds exactly (5-bit channels included).
const std::vector<uint32_t> kPrimaries = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
// Used for the 1-bit layout, which holds only two colours.
const std::vector<uint32_t> kBlackAndWhite = {0xFFFFFF, 0x000000};

std::vector<uint32_t> picture(const std::vector<uint32_t>& colours) {
    std::vector<uint32_t> pixels;
    // Pixel i takes colour (3*i + row) mod the colour count, so neighbours differ and each row is
    // shifted. With five primaries, row 0 is 0,3,1,4,2,0,3 and row 1 starts at colour 2.
    for (int i = 0; i < kWidth * kHeight; ++i) pixels.push_back(colours[(i * 3 + i / kWidth) % colours.size()]);
    return pixels;
}

// More colours than a 4-bit palette holds.
std::vector<uint32_t> manyColours() {
    std::vector<uint32_t> colours;
    // Twenty colours, more than the sixteen a 4-bit palette holds. No channel carries into the
    // next; the last is 0xD18539 + 0x102030 = 0xE1A569.
    for (uint32_t i = 0; i < 20; ++i) colours.push_back(0x0B0703 * i + 0x102030);
    return colours;
}

std::string ppm(const std::vector<uint32_t>& pixels) {
    // A plain-text PPM image with one pixel's red, green and blue per line, which the converter
    // reads as input.
    std::string text = "P3\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    for (uint32_t rgb : pixels)
        text +=
            std::to_string(rgb >> 16) + " " + std::to_string(rgb >> 8 & 0xFF) + " " + std::to_string(rgb & 0xFF) + "\n";
    return text;
}

struct Layout {
    const char* name;
    std::string options;  // ImageMagick's, before the output file
    const std::vector<uint32_t>* colours;
    // The header size, bits per pixel and compression the tool is expected to write for this
    // layout.
    int headerSize, bits, compression;
};

class BitmapLayouts : public ::testing::TestWithParam<Layout> {};

std::string makeBitmap(const testing_support::TempDir& dir, const Layout& layout, const std::vector<uint32_t>& pixels) {
    testing_support::writeBytes(dir.file("in.ppm"), ppm(pixels));
    std::string command = "/usr/bin/convert " + dir.file("in.ppm") + " " + layout.options + dir.file("out.bmp");
    // ASSERT cannot be used in a function returning a value, so a failed conversion is only
    // reported and the file is still read.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return testing_support::readBytes(dir.file("out.bmp"));
}

uint32_t field(const std::string& file, size_t at, int width) {
    uint32_t value = 0;
    // Reads width bytes at offset at as a little-endian number, starting from the highest byte;
    // bytes 28 00 00 00 give 40.
    for (int i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(file[at + i]);
    return value;
}

TEST_P(BitmapLayouts, GiveBackThePixelsTheyWereMadeFrom) {
    testing_support::TempDir dir;
    std::vector<uint32_t> pixels = picture(*GetParam().colours);
    std::string file = makeBitmap(dir, GetParam(), pixels);
    // At least the 14-byte file header and a 40-byte info header; every layout here has pixel data
    // beyond that.
    ASSERT_GT(file.size(), 54u);
    // The tool wrote the layout the case is about.
    int headerSize = static_cast<int>(field(file, 14, 4));
    EXPECT_EQ(headerSize, GetParam().headerSize);
    // The bit count sits at 24 after a 12-byte core header, whose width and height take two bytes
    // each, and at 28 after the larger headers. Only the larger ones have a compression field, at
    // 30.
    EXPECT_EQ(static_cast<int>(field(file, headerSize == 12 ? 24 : 28, 2)), GetParam().bits);
    if (headerSize > 12) {
        EXPECT_EQ(static_cast<int>(field(file, 30, 4)), GetParam().compression);
    }

    platform::BitmapPixels decoded;
    ASSERT_TRUE(platform::decodeBitmap(file.data(), file.size(), decoded));
    EXPECT_EQ(decoded.width, kWidth);
    EXPECT_EQ(decoded.height, kHeight);
    EXPECT_EQ(decoded.rgb, pixels);
}

const std::vector<uint32_t> kManyColours = manyColours();

// Compression 0 is plain, 1 is 8-bit run-length and 3 is bit fields, as in the BMP format. The two
// Palette8 cases differ only in -compress none.
INSTANTIATE_TEST_SUITE_P(
    Linux, BitmapLayouts,
    ::testing::Values(
        Layout{"Rgb24", "-type TrueColor BMP3:", &kPrimaries, 40, 24, 0},
        Layout{"Rgb24V5Header", "-type TrueColor BMP:", &kPrimaries, 124, 24, 0},
        Layout{"Rgb24CoreHeader", "-type TrueColor BMP2:", &kPrimaries, 12, 24, 0},
        Layout{"Argb32BitFields", "-type TrueColorAlpha BMP:", &kPrimaries, 124, 32, 3},
        Layout{"Rgb565BitFields", "-type TrueColor -define bmp:subtype=RGB565 BMP:", &kPrimaries, 124, 16, 3},
        Layout{"Rgb555BitFields", "-type TrueColor -define bmp:subtype=RGB555 BMP:", &kPrimaries, 124, 16, 3},
        Layout{"Palette4", "-type Palette BMP3:", &kPrimaries, 40, 4, 0},
        Layout{"Palette8", "-type Palette -compress none BMP3:", &kManyColours, 40, 8, 0},
        Layout{"Palette8RunLength", "-type Palette BMP3:", &kManyColours, 40, 8, 1},
        Layout{"Monochrome", "-monochrome BMP3:", &kBlackAndWhite, 40, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapPixels, TopDownRowsComeOutInTheSameOrder) {
    testing_support::TempDir dir;
    std::vector<uint32_t> pixels = picture(kPrimaries);
    std::string file = makeBitmap(dir, Layout{"Rgb24", "-type TrueColor BMP3:", &kPrimaries, 40, 24, 0}, pixels);
    // The same picture stored top-down: negative height, rows reversed.
    size_t at = field(file, 10, 4), stride = (kWidth * 3 + 3) / 4 * 4;
    std::string topDown = file.substr(0, at);
    // Copies the rows from last to first, so the top row of the picture is stored first.
    for (int row = kHeight; row-- > 0;) topDown += file.substr(at + row * stride, stride);
    int32_t height = -kHeight;
    // Writes -5 in little-endian order into the height field at bytes 22 to 25.
    for (int i = 0; i < 4; ++i) topDown[22 + i] = static_cast<char>(static_cast<uint32_t>(height) >> (8 * i));
    platform::BitmapPixels decoded;
    ASSERT_TRUE(platform::decodeBitmap(topDown.data(), topDown.size(), decoded));
    EXPECT_EQ(decoded.rgb, pixels);
}

TEST(BitmapPixels, DamagedFilesAreRefused) {
    testing_support::TempDir dir;
    std::string good =
        makeBitmap(dir, Layout{"Rgb24", "-type TrueColor BMP3:", &kPrimaries, 40, 24, 0}, picture(kPrimaries));
    std::string huge = good;
    huge[18] = huge[19] = huge[22] = huge[23] = static_cast<char>(0xFF);  // 65535 x 65535
    // The width and height fields each become 65535, far more pixels than the file's bytes hold.
    huge[20] = huge[24] = huge[21] = huge[25] = 0;
    std::string runLength = huge;
    // Sets 8 bits per pixel and compression 1, keeping the same huge size.
    runLength[30] = 1, runLength[28] = 8;  // a tiny run-length file that claims a giant picture
    std::string unknownHeader = good;
    // The header size becomes 20, which none of the layouts above uses.
    unknownHeader[14] = 20;
    std::string depth = good;
    depth[28] = 2;
    // "PK" overwrites the "BM" signature at the start, and the empty case gives a size of zero.
    const std::vector<std::pair<const char*, std::string>> cases = {{"cut short", good.substr(0, good.size() - 1)},
                                                                    {"not a BMP", "PK" + good.substr(2)},
                                                                    {"too big for its bytes", huge},
                                                                    {"run-length too big for its bytes", runLength},
                                                                    {"unknown header", unknownHeader},
                                                                    {"two bits a pixel", depth},
                                                                    {"empty", ""}};
    for (const auto& [name, bytes] : cases) {
        platform::BitmapPixels decoded;
        EXPECT_FALSE(platform::decodeBitmap(bytes.data(), bytes.size(), decoded)) << name;
    }
}

}  // namespace
