/*
 * Validates a splash BMP and extracts the bytes a bitmap resource carries. The file header is
 * dropped; the header, colour table or masks, and pixel rows are kept, and any gap before the
 * pixel offset is cut out. readHeader reads either the short core layout or the longer one, and
 * check limits header size, dimensions and depth. colourTableSize and pixelBytes then size the two
 * slices, and lower-level errors are reworded with the file's path.
 */
#include "resources/BitmapFile.h"

#include <cstdlib>

#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "codecs/Bytes.h"

namespace pack {

namespace {

constexpr uint64_t kFileHeaderSize = bmp::kFileHeaderSize;
constexpr uint64_t kCoreHeaderSize = bmp::kCoreHeaderSize;
constexpr uint32_t kBitFields = bmp::kBitFields;

struct BitmapHeader {
    uint64_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0;
    uint64_t bitCount = 0;
    uint64_t compression = 0;
    uint64_t imageSize = 0;
    uint64_t coloursUsed = 0;
};

[[noreturn]] void broken(const std::string& path, const std::string& why) {
    throw PackError("splash bitmap '" + path + "' is not a usable BMP file: " + why);
}

// Width and height are signed 32-bit fields, so 0xFFFFFF00 becomes -256 and a negative height
// survives.
int64_t signed32(uint64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

BitmapHeader readHeader(const std::string& file) {
    BitmapHeader header;
    header.headerSize = getLe(file, bmp::kHeaderSizeField, 4, "the bitmap header");
    if (header.headerSize == kCoreHeaderSize) {
        // The core layout has 16-bit sizes and no compression, image size or colour count; those
        // stay 0, so it counts as uncompressed with a full table.
        header.width = static_cast<int64_t>(getLe(file, bmp::kCoreWidthField, 2, "the bitmap header"));
        header.height = static_cast<int64_t>(getLe(file, bmp::kCoreHeightField, 2, "the bitmap header"));
        header.bitCount = getLe(file, bmp::kCoreBitCountField, 2, "the bitmap header");
        return header;
    }
    header.width = signed32(getLe(file, bmp::kWidthField, 4, "the bitmap header"));
    header.height = signed32(getLe(file, bmp::kHeightField, 4, "the bitmap header"));
    header.bitCount = getLe(file, bmp::kBitCountField, 2, "the bitmap header");
    header.compression = getLe(file, bmp::kCompressionField, 4, "the bitmap header");
    header.imageSize = getLe(file, bmp::kImageSizeField, 4, "the bitmap header");
    header.coloursUsed = getLe(file, bmp::kColoursUsedField, 4, "the bitmap header");
    return header;
}

uint64_t colourTableSize(const BitmapHeader& header) {
    uint64_t entry = header.headerSize == kCoreHeaderSize ? 3 : 4;
    uint64_t colours = header.coloursUsed;
    // When no colour count is given, depths up to 8 get the full 2^bitCount table: at 8 bits that
    // is 256 entries of 4 bytes, 1024 bytes.
    if (colours == 0 && header.bitCount <= 8) colours = uint64_t{1} << header.bitCount;
    // The three 4-byte masks are counted separately only with the plain info-size header and
    // bit-field compression; for other header sizes, headerSize alone is counted.
    uint64_t masks = header.compression == kBitFields && header.headerSize == bmp::kInfoHeaderSize ? 12 : 0;
    return colours * entry + masks;
}

// Uncompressed pixels fill whole rows of 32-bit units; compressed ones say their size.
uint64_t pixelBytes(const BitmapHeader& header) {
    bool uncompressed = header.compression == 0 || header.compression == kBitFields;
    if (!uncompressed) return header.imageSize;
    // Rows round up to whole 32-bit units: width 3 at 24 bits is 72 bits, rounded to 96, a stride
    // of 12 bytes.
    uint64_t stride = (static_cast<uint64_t>(header.width) * header.bitCount + 31) / 32 * 4;
    // The absolute height is used so that bitmaps with negative heights get the same size.
    return stride * static_cast<uint64_t>(std::llabs(header.height));
}

void check(const BitmapHeader& header, const std::string& path) {
    const uint64_t sizes[] = {kCoreHeaderSize, bmp::kInfoHeaderSize, 52, 56, 108, 124};
    bool knownSize = false;
    for (uint64_t size : sizes) knownSize = knownSize || header.headerSize == size;
    if (!knownSize) broken(path, "unknown header size " + std::to_string(header.headerSize));
    // Width must be positive and height nonzero of either sign, both at most 65535, which also
    // keeps the stride times height product small.
    if (header.width <= 0 || header.height == 0 || header.width > 65535 || std::llabs(header.height) > 65535)
        broken(path, "impossible size " + std::to_string(header.width) + "x" + std::to_string(header.height));
    const uint64_t depths[] = {1, 4, 8, 16, 24, 32};
    bool knownDepth = false;
    for (uint64_t depth : depths) knownDepth = knownDepth || header.bitCount == depth;
    if (!knownDepth) broken(path, "unsupported bit count " + std::to_string(header.bitCount));
}

}  // namespace

BitmapSize bitmapSize(const std::string& file, const std::string& path) {
    // Full validation runs first and its result is discarded, so dimensions are reported only for
    // a bitmap that would also pack.
    bitmapResourceData(file, path);
    BitmapHeader header = readHeader(file);
    return {header.width, std::llabs(header.height)};
}

std::string bitmapResourceData(const std::string& file, const std::string& path) {
    if (file.size() < kFileHeaderSize + kCoreHeaderSize || file.compare(0, 2, "BM") != 0)
        broken(path, "no BMP file header");
    try {
        BitmapHeader header = readHeader(file);
        check(header, path);
        uint64_t pixelsAt = getLe(file, bmp::kPixelOffsetField, 4, "the pixel offset");
        uint64_t tableEnd = kFileHeaderSize + header.headerSize + colourTableSize(header);
        // A pixel offset inside the headers or the table would make the two slices overlap.
        if (pixelsAt < tableEnd) broken(path, "the pixels overlap the headers");
        std::string headers = slice(file, kFileHeaderSize, tableEnd - kFileHeaderSize, "the colour table");
        return headers + slice(file, pixelsAt, pixelBytes(header), "the pixel data");
    } catch (const PackError& error) {
        // Errors that already name the bitmap are rethrown as they are; any other, from getLe or
        // slice, is rethrown through broken with the path.
        if (std::string(error.what()).rfind("splash bitmap", 0) == 0) throw;
        broken(path, error.what());
    }
}

}  // namespace pack
