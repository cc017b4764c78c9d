/*
 * Builds small, valid BMP, ICO and PNG files in memory from a per-pixel colour callback, for tests
 * that need real image files. Little-endian writers serve the BMP and ICO layouts, and big-endian
 * writers serve PNG. A PNG holds its pixels in a zlib stream made only of stored (uncompressed)
 * deflate blocks, so no compressor is needed. Each PNG chunk carries a CRC-32 over its type and
 * data, and the zlib stream ends in an Adler-32 of the raw bytes.
 */
#include "ImageFiles.h"

#include <algorithm>

namespace test_images {
namespace {

void put(std::string& out, uint64_t value, int width) {
    // Writes the low `width` bytes of value, least significant byte first.
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putBigEndian(std::string& out, uint32_t value) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Writes a 40-byte BITMAPINFOHEADER; both the BMP and the ICO image data begin with it.
std::string infoHeader(int width, int height, int bitCount, uint32_t imageSize) {
    std::string header;
    put(header, 40, 4);
    put(header, static_cast<uint32_t>(width), 4);
    put(header, static_cast<uint32_t>(height), 4);
    put(header, 1, 2);
    put(header, bitCount, 2);
    put(header, 0, 4);  // uncompressed
    put(header, imageSize, 4);
    // Horizontal and vertical resolution, in pixels per metre.
    put(header, 2835, 4);
    put(header, 2835, 4);
    put(header, 0, 4);
    put(header, 0, 4);
    return header;
}

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // `0 - (crc & 1)` is all ones when the low bit is set and zero otherwise, so the reflected
        // polynomial is XORed in only on those bits.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

uint32_t adler32(const std::string& bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        // 65521 is the largest prime below 2^16, the modulus Adler-32 uses; b sums the running
        // values of a.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void chunk(std::string& png, const std::string& type, const std::string& data) {
    // The length counts only the data; the CRC that follows covers type and data but not the
    // length.
    putBigEndian(png, static_cast<uint32_t>(data.size()));
    png += type + data;
    putBigEndian(png, crc32(type + data));
}

// A zlib stream of stored deflate blocks.
std::string storedZlib(const std::string& raw) {
    // A zlib header with no preset dictionary, followed by deflate data.
    std::string out("\x78\x01", 2);
    size_t at = 0;
    do {
        // A stored block holds at most 65535 bytes; for example, 70000 raw bytes become blocks of
        // 65535 and 4465.
        size_t length = std::min<size_t>(raw.size() - at, 65535);
        // The block header byte is 1 only on the last block (final, stored) and 0 on the others.
        out.push_back(at + length == raw.size() ? 1 : 0);
        put(out, length, 2);
        // Each stored block repeats its length as a one's complement, NLEN.
        put(out, 0xFFFF ^ length, 2);
        out += raw.substr(at, length);
        at += length;
    } while (at < raw.size());
    putBigEndian(out, adler32(raw));
    return out;
}

}  // namespace

std::string bmpFile(int width, int height, const Pixels& pixels) {
    // Rows are padded to a multiple of 4 bytes; a width of 5 gives 15 bytes of colour, padded to
    // 16.
    int stride = (width * 3 + 3) / 4 * 4;
    std::string rows;
    // BMP rows are stored bottom-up when the height is positive, so the last y is written first.
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) put(row, pixels(x, y), 3);  // little-endian 0xRRGGBB is B, G, R
        row.resize(stride, '\0');
        rows += row;
    }
    std::string file = "BM";
    put(file, 54 + rows.size(), 4);
    put(file, 0, 4);
    put(file, 54, 4);
    return file + infoHeader(width, height, 24, static_cast<uint32_t>(rows.size())) + rows;
}

std::string icoFile(const std::vector<int>& sizes, uint32_t rgb) {
    std::string directory, images;
    put(directory, 0, 2);
    put(directory, 1, 2);
    put(directory, sizes.size(), 2);
    uint64_t offset = 6 + 16 * sizes.size();
    for (int size : sizes) {
        // The ICO header height is twice the size because it counts the colour rows and the
        // AND-mask rows together.
        std::string image = infoHeader(size, size * 2, 32, 0);
        // 32-bit pixels with an alpha of 0xFF, written as B, G, R, A.
        for (int i = 0; i < size * size; ++i) put(image, 0xFF000000u | rgb, 4);
        // Each AND-mask row is one bit per pixel, padded to 32 bits; a 16-pixel row takes 4 bytes.
        image.append(static_cast<size_t>((size + 31) / 32 * 4 * size), '\0');  // AND mask: all opaque
        // A directory width or height byte of 0 means 256.
        directory.push_back(static_cast<char>(size >= 256 ? 0 : size));
        directory.push_back(static_cast<char>(size >= 256 ? 0 : size));
        put(directory, 0, 2);
        put(directory, 1, 2);
        put(directory, 32, 2);
        put(directory, image.size(), 4);
        // Images follow the 6-byte header and 16-byte entries, one after another, so each offset
        // is the previous one plus its size.
        put(directory, offset, 4);
        offset += image.size();
        images += image;
    }
    return directory + images;
}

std::string pngFile(int width, int height, const Pixels& pixels) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // no filter
        for (int x = 0; x < width; ++x) {
            uint32_t colour = pixels(x, y);
            // PNG stores RGB in that order, so the colour is split from its high byte down.
            for (int shift : {16, 8, 0}) raw.push_back(static_cast<char>((colour >> shift) & 0xFF));
        }
    }
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", storedZlib(raw));
    chunk(png, "IEND", "");
    return png;
}

}  // namespace test_images
