/*
 * Decodes a BMP file held in memory into `pixels.rgb` as 0xRRGGBB values, top row first. Reader
 * gives little-endian reads that yield 0 past the end of the data. readLayout takes the header's
 * size, depth, compression and masks. decodeBitmap then either walks uncompressed rows directly or
 * expands run-length data through runLengthIndexes before looking each index up in the colour
 * table. An unknown header, compression or depth, or a pixel area larger than the file, gives
 * false.
 */
#include "platform/posix/BitmapPixels.h"

#include <cstdlib>

#include "catalogue/Catalogue.h"

namespace platform {
namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = bmp::kBitFields, kAlphaBitFields = 6;

struct Reader {
    const uint8_t* bytes;
    size_t size;
    // A read that would reach past `size` gives 0 instead of touching memory outside the buffer,
    // so a damaged file decodes to black pixels; bytes 0x34 0x12 give 0x1234.
    uint64_t at(size_t offset, int width) const {
        if (offset > size || static_cast<size_t>(width) > size - offset) return 0;
        uint64_t value = 0;
        for (int i = width; i-- > 0;) value = (value << 8) | bytes[offset + i];
        return value;
    }
};

// One colour channel of a bit-field pixel scaled to 8 bits.
uint32_t channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    // Shifts the mask down to its lowest set bit and scales the field to 0..255: with mask 0x03E0,
    // field value 16 gives 16*255/31 = 131, and 31 gives 255.
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    uint32_t max = mask >> shift, value = (pixel & mask) >> shift;
    return max ? value * 255 / max : 0;
}

struct Layout {
    uint64_t headerSize = 0, bits = 0, compression = kRgb, colours = 0;
    int64_t width = 0, height = 0;
    uint32_t masks[3] = {0, 0, 0};
};

bool readLayout(const Reader& file, Layout& layout) {
    layout.headerSize = file.at(bmp::kHeaderSizeField, 4);
    if (layout.headerSize == bmp::kCoreHeaderSize) {
        // The 12-byte core header stores unsigned 16-bit sizes; the longer headers store signed
        // 32-bit ones, cast through int32_t so that a negative height (rows stored top-down) keeps
        // its sign.
        layout.width = static_cast<int64_t>(file.at(bmp::kCoreWidthField, 2));
        layout.height = static_cast<int64_t>(file.at(bmp::kCoreHeightField, 2));
        layout.bits = file.at(bmp::kCoreBitCountField, 2);
    } else if (layout.headerSize >= bmp::kInfoHeaderSize) {
        layout.width = static_cast<int32_t>(file.at(bmp::kWidthField, 4));
        layout.height = static_cast<int32_t>(file.at(bmp::kHeightField, 4));
        layout.bits = file.at(bmp::kBitCountField, 2);
        layout.compression = file.at(bmp::kCompressionField, 4);
        layout.colours = file.at(bmp::kColoursUsedField, 4);
        // Masks follow a 40-byte header, or are part of a longer one.
        for (int i = 0; i < 3; ++i) layout.masks[i] = static_cast<uint32_t>(file.at(bmp::kMasksField + 4 * i, 4));
    } else {
        return false;
    }
    bool runLength =
        (layout.compression == kRle8 && layout.bits == 8) || (layout.compression == kRle4 && layout.bits == 4);
    if (layout.compression != kRgb && layout.compression != kBitFields && layout.compression != kAlphaBitFields &&
        !runLength)
        return false;
    // Plain RGB without masks means 5-5-5 at 16 bits and 8 bits per channel at 24 or 32; indexed
    // depths never use the masks.
    if (layout.compression == kRgb && layout.bits == 16) {
        layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
    } else if (layout.compression == kRgb) {
        layout.masks[0] = 0xFF0000, layout.masks[1] = 0x00FF00, layout.masks[2] = 0x0000FF;
    }
    bool knownDepth = layout.bits == 1 || layout.bits == 4 || layout.bits == 8 || layout.bits == 16 ||
                      layout.bits == 24 || layout.bits == 32;
    // Capping both sizes at 65535 keeps width*height within 64 bits and the later int conversions
    // in range.
    return knownDepth && layout.width > 0 && layout.height != 0 && layout.width <= 65535 &&
           std::llabs(layout.height) <= 65535;
}

// The colour indexes of a run-length encoded bitmap, rows bottom-up; pixels no run reaches keep index 0.
std::vector<uint8_t> runLengthIndexes(const Reader& file, uint64_t at, const Layout& layout) {
    // Only called after decodeBitmap has refused a negative height, so `height` here is the true
    // row count.
    uint64_t width = static_cast<uint64_t>(layout.width), height = static_cast<uint64_t>(layout.height);
    std::vector<uint8_t> indexes(width * height, 0);
    bool four = layout.compression == kRle4;
    uint64_t x = 0, y = 0;
    auto put = [&](uint8_t index) {
        // Pixels beyond the row still advance x but are dropped, so an over-long run cannot write
        // past the vector.
        if (x < width && y < height) indexes[y * width + x] = index;
        ++x;
    };
    while (at + 1 < file.size && y < height) {
        uint8_t count = static_cast<uint8_t>(file.at(at, 1)), value = static_cast<uint8_t>(file.at(at + 1, 1));
        at += 2;
        if (count > 0) {
            // In RLE4 a run alternates the high and low nibble of `value`.
            for (int i = 0; i < count; ++i) put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            x = 0, ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            // A delta moves the position right and down by the next two bytes.
            x += file.at(at, 1), y += file.at(at + 1, 1);
            at += 2;
        } else {
            // An absolute run of `value` pixels takes one byte per pixel, or one per two in RLE4;
            // an RLE4 run of 5 takes 3 bytes and advances `at` by 4.
            uint64_t bytes = four ? (value + 1) / 2 : value;
            for (int i = 0; i < value; ++i) {
                uint8_t byte = static_cast<uint8_t>(file.at(at + (four ? i / 2 : i), 1));
                put(four ? (i % 2 ? byte & 0x0F : byte >> 4) : byte);
            }
            at += (bytes + 1) / 2 * 2;  // absolute runs end on a 16-bit boundary
        }
    }
    return indexes;
}

}  // namespace

bool decodeBitmap(const void* data, size_t size, BitmapPixels& pixels) {
    Reader file{static_cast<const uint8_t*>(data), size};
    Layout layout;
    if (size < bmp::kFileHeaderSize + bmp::kCoreHeaderSize || file.at(0, 2) != bmp::kMagic || !readLayout(file, layout))
        return false;
    uint64_t width = static_cast<uint64_t>(layout.width), height = static_cast<uint64_t>(std::llabs(layout.height));
    // Rows are padded to 4 bytes: width 3 at 24 bits gives (72+31)/32*4 = 12.
    uint64_t stride = (width * layout.bits + 31) / 32 * 4, pixelsAt = file.at(bmp::kPixelOffsetField, 4);
    bool runLength = layout.compression == kRle8 || layout.compression == kRle4;
    if (pixelsAt > size || (!runLength && stride * height > size - pixelsAt)) return false;
    // A run of two bytes gives at most 255 pixels: a bigger picture is a damaged file, not a reason to allocate.
    if (runLength && width * height > 255 * (size - pixelsAt)) return false;
    // The table follows the 14-byte file header and the info header; core entries are 3 bytes,
    // others 4. Reading 3 little-endian bytes B, G, R yields 0xRRGGBB directly.
    uint64_t entry = layout.headerSize == 12 ? 3 : 4, table = 14 + layout.headerSize;
    if (layout.compression == kBitFields && layout.headerSize == 40) table += 12;
    // A count of 0 means a full table of 2^bits entries; deeper pixels have no table.
    uint64_t colours = layout.colours ? layout.colours : (layout.bits <= 8 ? uint64_t{1} << layout.bits : 0);
    pixels.width = static_cast<int>(width);
    pixels.height = static_cast<int>(height);
    pixels.rgb.assign(width * height, 0);
    if (runLength) {
        if (layout.height < 0) return false;  // run-length bitmaps are stored bottom-up only
        std::vector<uint8_t> indexes = runLengthIndexes(file, pixelsAt, layout);
        for (uint64_t i = 0; i < indexes.size(); ++i) {
            // Index rows are bottom-up, so row 0 lands on the last output row.
            uint64_t row = i / width, target = (height - 1 - row) * width + i % width;
            pixels.rgb[target] =
                indexes[i] < colours ? static_cast<uint32_t>(file.at(table + indexes[i] * entry, 3)) : 0;
        }
        return true;
    }
    for (uint64_t row = 0; row < height; ++row) {
        uint64_t source = pixelsAt + row * stride, target = layout.height > 0 ? height - 1 - row : row;
        for (uint64_t x = 0; x < width; ++x) {
            uint32_t rgb = 0;
            if (layout.bits <= 8) {
                uint64_t bit = x * layout.bits;
                uint32_t byte = static_cast<uint32_t>(file.at(source + bit / 8, 1));
                // Indexed pixels are packed from the high bits: at 4 bits, x=1 has shift 8-4-4 =
                // 0, the low nibble.
                uint32_t index = (byte >> (8 - layout.bits - bit % 8)) & ((1u << layout.bits) - 1);
                rgb = index < colours ? static_cast<uint32_t>(file.at(table + index * entry, 3)) : 0;
            } else {
                // At 16, 24 or 32 bits the pixel is read as 2, 3 or 4 little-endian bytes before
                // its masks are applied.
                uint32_t pixel = static_cast<uint32_t>(file.at(source + x * layout.bits / 8, layout.bits / 8));
                rgb = channel(pixel, layout.masks[0]) << 16 | channel(pixel, layout.masks[1]) << 8 |
                      channel(pixel, layout.masks[2]);
            }
            pixels.rgb[target * width + x] = rgb & 0xFFFFFF;
        }
    }
    return true;
}

}  // namespace platform
