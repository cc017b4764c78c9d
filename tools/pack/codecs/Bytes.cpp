/*
 * Reads, writes and bounds-checks little-endian integers and byte runs in a file image held in a
 * std::string. Reads throw PackError when the bytes run past the end, while writes grow the image
 * with zero bytes.
 */
#include "codecs/Bytes.h"

#include "PackError.h"

namespace pack {

namespace {

// Tests the offset against the size first, so size minus offset cannot wrap around.
bool inside(const std::string& bytes, uint64_t offset, uint64_t count) {
    return offset <= bytes.size() && count <= bytes.size() - offset;
}

}  // namespace

uint64_t getLe(const std::string& bytes, uint64_t offset, int width, const std::string& what) {
    if (!inside(bytes, offset, static_cast<uint64_t>(width))) throw PackError(what + " lies past the end of the file");
    uint64_t value = 0;
    // Works from the last byte down: bytes 34 12 with width 2 give 0x1234.
    for (int i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

void putLe(std::string& bytes, uint64_t offset, uint64_t value, int width) {
    if (bytes.size() < offset + width) bytes.resize(offset + width, '\0');
    for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void appendLe(std::string& bytes, uint64_t value, int width) { putLe(bytes, bytes.size(), value, width); }

uint64_t alignUp(uint64_t value, uint64_t alignment) {
    // An alignment of zero leaves the value as it is; 13 aligned to 8 gives 16.
    return alignment == 0 ? value : (value + alignment - 1) / alignment * alignment;
}

void padTo(std::string& bytes, uint64_t alignment) { bytes.resize(alignUp(bytes.size(), alignment), '\0'); }

std::string slice(const std::string& bytes, uint64_t offset, uint64_t count, const std::string& what) {
    if (!inside(bytes, offset, count)) throw PackError(what + " lies past the end of the file");
    return bytes.substr(offset, count);
}

}  // namespace pack
