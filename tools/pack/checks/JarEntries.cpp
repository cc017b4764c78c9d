/*
 * Lists the entry names of a zip or jar without unpacking it. It finds the
 * end-of-central-directory record near the end of the file, follows the zip64 locator when that
 * record's fields are saturated, then walks the central directory's 46-byte headers. Any failure,
 * from an unopenable file to a malformed header, gives a false return instead of an exception.
 */
#include "checks/JarEntries.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "PackError.h"
#include "codecs/Bytes.h"
#include "input/InputFile.h"

namespace pack {

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
// The end record is at least 22 bytes and its comment at most 65535, so the record must start
// within the file's last 65557 bytes.
constexpr size_t kEndSize = 22;
constexpr size_t kMaxComment = 65535;
constexpr uint64_t kMaxDirectory = uint64_t(1) << 30;  // a larger central directory is no jar one packs

// Callers check the bounds first, so the shared reader never has to refuse.
uint64_t little(const std::string& bytes, size_t at, int count) { return getLe(bytes, at, count, "archive"); }

bool readAt(std::ifstream& file, uint64_t offset, std::string& bytes) {
    // Clears the end-of-file and fail flags left by an earlier short read; without this, the seek
    // and the read would do nothing.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    return file.gcount() == static_cast<std::streamsize>(bytes.size());
}

// Where the central directory starts and how long it is, from the end record (or its zip64 form).
bool findDirectory(std::ifstream& file, uint64_t fileSize, uint64_t& offset, uint64_t& size) {
    if (fileSize < kEndSize) return false;
    uint64_t tail = std::min<uint64_t>(fileSize, kEndSize + kMaxComment);
    std::string bytes(static_cast<size_t>(tail), '\0');
    if (!readAt(file, fileSize - tail, bytes)) return false;
    // Scans backwards from the last position where a 22-byte record fits, so the record nearest
    // the end is taken first.
    for (size_t at = bytes.size() - kEndSize + 1; at-- > 0;) {
        if (little(bytes, at, 4) != kEndSignature) continue;
        size = little(bytes, at + 12, 4);
        offset = little(bytes, at + 16, 4);
        // 0xFFFFFFFF in either field means the real value is kept in the zip64 end record.
        if (offset != 0xFFFFFFFF && size != 0xFFFFFFFF) return true;
        uint64_t endAt = fileSize - tail + at;
        std::string locator(20, '\0'), end(56, '\0');
        // The 20-byte zip64 locator lies just before the end record, and its bytes 8 to 15 give
        // where the zip64 end record starts.
        if (endAt < 20 || !readAt(file, endAt - 20, locator) || little(locator, 0, 4) != kZip64LocatorSignature)
            return false;
        if (!readAt(file, little(locator, 8, 8), end) || little(end, 0, 4) != kZip64EndSignature) return false;
        size = little(end, 40, 8);
        offset = little(end, 48, 8);
        return true;
    }
    return false;
}

}  // namespace

bool readJarEntryNames(const std::string& path, std::set<std::string>& names) {
    InputFile input;
    try {
        input = openInputFile(path, "archive");  // wide names on Windows, as every other input
    } catch (const PackError&) {
        return false;
    }
    std::ifstream& file = input.stream;
    uint64_t fileSize = static_cast<uint64_t>(input.size);
    uint64_t offset = 0, size = 0;
    // The size limit bounds the allocation below, and the directory must end within the file.
    if (!findDirectory(file, fileSize, offset, size) || size > kMaxDirectory || offset + size > fileSize) return false;
    std::string directory(static_cast<size_t>(size), '\0');
    if (!readAt(file, offset, directory)) return false;
    // The loop stops when less than one header remains. Names read before a malformed header stay
    // in the set even when false is returned.
    for (size_t at = 0; at + 46 <= directory.size();) {
        if (little(directory, at, 4) != kEntrySignature) return false;
        size_t nameLength = little(directory, at + 28, 2);
        size_t extraLength = little(directory, at + 30, 2);
        size_t commentLength = little(directory, at + 32, 2);
        if (at + 46 + nameLength > directory.size()) return false;
        names.insert(directory.substr(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

}  // namespace pack
