/*
 * Lists the entry names of a zip (jar) file by reading only its central directory. findDirectory
 * scans the file's tail backwards for the end record and follows the zip64 locator when a 32-bit
 * field is saturated. readJarEntryNames then reads the whole directory at once and walks its
 * headers. Any structure that does not fit returns false, but names found before that point stay
 * in `names`.
 */
#include "JarEntries.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace pack {

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr size_t kEndSize = 22;
// The end record is 22 bytes plus a comment of at most 65535 bytes, so it lies within the last
// 65557 bytes of the file.
constexpr size_t kMaxComment = 65535;
// The directory is read whole into memory, so this caps that allocation at 1 GiB.
constexpr uint64_t kMaxDirectory = uint64_t(1) << 30;  // a larger central directory is no jar one packs

// Reads little-endian, as zip stores numbers: the bytes 0x50 0x4b give 0x4b50.
uint64_t little(const unsigned char* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

bool readAt(std::ifstream& file, uint64_t offset, std::vector<unsigned char>& bytes) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // gcount catches a short read near the file's end, which would otherwise leave part of `bytes`
    // unfilled.
    return file.gcount() == static_cast<std::streamsize>(bytes.size());
}

// Where the central directory starts and how long it is, from the end record (or its zip64 form).
bool findDirectory(std::ifstream& file, uint64_t fileSize, uint64_t& offset, uint64_t& size) {
    if (fileSize < kEndSize) return false;
    uint64_t tail = std::min<uint64_t>(fileSize, kEndSize + kMaxComment);
    std::vector<unsigned char> bytes(static_cast<size_t>(tail));
    if (!readAt(file, fileSize - tail, bytes)) return false;
    // Starts at the last offset where a whole 22-byte record still fits and moves backwards, so
    // the signature nearest the end is used.
    for (size_t at = bytes.size() - kEndSize + 1; at-- > 0;) {
        if (little(&bytes[at], 4) != kEndSignature) continue;
        size = little(&bytes[at + 12], 4);
        offset = little(&bytes[at + 16], 4);
        // 0xFFFFFFFF in either field means the true values are in the zip64 end record.
        if (offset != 0xFFFFFFFF && size != 0xFFFFFFFF) return true;
        uint64_t endAt = fileSize - tail + at;
        std::vector<unsigned char> locator(20), end(56);
        // The 20-byte zip64 locator sits just before the end record and holds the zip64 record's
        // offset at byte 8.
        if (endAt < 20 || !readAt(file, endAt - 20, locator) || little(locator.data(), 4) != kZip64LocatorSignature)
            return false;
        if (!readAt(file, little(&locator[8], 8), end) || little(end.data(), 4) != kZip64EndSignature) return false;
        // In the zip64 end record the directory size is at byte 40 and its offset at byte 48, 8
        // bytes each.
        size = little(&end[40], 8);
        offset = little(&end[48], 8);
        return true;
    }
    return false;
}

}  // namespace

bool readJarEntryNames(const std::string& path, std::set<std::string>& names) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    uint64_t fileSize = static_cast<uint64_t>(file.tellg());
    uint64_t offset = 0, size = 0;
    if (!findDirectory(file, fileSize, offset, size) || size > kMaxDirectory || offset + size > fileSize) return false;
    std::vector<unsigned char> directory(static_cast<size_t>(size));
    if (!readAt(file, offset, directory)) return false;
    // Each central header has 46 fixed bytes, followed by the name, extra and comment, whose
    // lengths are at bytes 28, 30 and 32.
    for (size_t at = 0; at + 46 <= directory.size();) {
        if (little(&directory[at], 4) != kEntrySignature) return false;
        size_t nameLength = little(&directory[at + 28], 2);
        size_t extraLength = little(&directory[at + 30], 2);
        size_t commentLength = little(&directory[at + 32], 2);
        // Only the name is bounds-checked; an extra or comment running past the end simply ends
        // the loop.
        if (at + 46 + nameLength > directory.size()) return false;
        names.insert(std::string(reinterpret_cast<const char*>(&directory[at + 46]), nameLength));
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

}  // namespace pack
