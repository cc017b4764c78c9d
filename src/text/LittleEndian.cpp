/*
 * Converts between unsigned numbers and little-endian byte strings.
 */
#include "text/LittleEndian.h"

std::string littleEndianBytes(uint64_t value, size_t width) {
    std::string bytes(width, '\0');
    for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

uint64_t fromLittleEndian(const std::string& bytes) {
    uint64_t value = 0;
    // Bytes are read from the last down, so '\x01\x02' gives 0x0201. With more than eight bytes,
    // the last ones are shifted out.
    for (size_t i = bytes.size(); i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}
