/*
 * Turns key and value names into file-name components and lays out a value file as a text header
 * followed by raw bytes. escapeName turns '/', '%', NUL and a leading '.' or '=' into %XX, so an
 * escaped key name never starts with '.' or '='; that lets isKeyDirectoryName tell it apart from
 * hidden temporaries and "="-prefixed value files. unescapeName reverses the escaping. encodeValue
 * writes the magic, the decimal type and size and a newline, and decodeValue accepts a file only
 * when both numbers parse and exactly size bytes follow.
 */
#include "platform/posix/RegistryFormat.h"

namespace platform {
namespace registry_format {
namespace {

const char kMagic[] = "ZREG1 ";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool needsEscape(char c, bool first) { return c == '/' || c == '%' || c == '\0' || (first && (c == '.' || c == '=')); }

// A decimal number made of digits only, up to the next `end` character.
bool readNumber(const std::string& text, size_t& pos, char end, uint64_t& value) {
    size_t start = pos;
    value = 0;
    // At most 19 digits are read, which keeps value below 10^19 and inside uint64_t; a 20th digit
    // leaves pos on a character that is not `end`, so the read fails.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 19)
        value = value * 10 + static_cast<uint64_t>(text[pos++] - '0');
    if (pos == start || pos >= text.size() || text[pos] != end) return false;
    ++pos;
    return true;
}

}  // namespace

std::string escapeName(const std::string& name) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (!needsEscape(name[i], i == 0)) {
            out += name[i];
            continue;
        }
        out += '%';
        // Each escaped byte becomes two uppercase hex digits: '/' (0x2F) becomes "%2F".
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string unescapeName(const std::string& component) {
    std::string out;
    for (size_t i = 0; i < component.size(); ++i) {
        // i + 2 < size makes sure both digits exist; "%4" at the end, or "%G1", is copied
        // literally.
        int high = component[i] == '%' && i + 2 < component.size() ? hexDigit(component[i + 1]) : -1;
        int low = high >= 0 ? hexDigit(component[i + 2]) : -1;
        if (low < 0) {
            out += component[i];
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string valueFileName(const std::string& valueName) { return "=" + escapeName(valueName); }

bool isKeyDirectoryName(const std::string& component) {
    return !component.empty() && component[0] != '.' && component[0] != '=';
}

std::string encodeValue(uint32_t type, const std::string& data) {
    return kMagic + std::to_string(type) + " " + std::to_string(data.size()) + "\n" + data;
}

bool decodeValue(const std::string& file, uint32_t& type, std::string& data) {
    size_t pos = sizeof kMagic - 1;
    if (file.compare(0, pos, kMagic) != 0) return false;
    uint64_t typeNumber = 0;
    uint64_t size = 0;
    if (!readNumber(file, pos, ' ', typeNumber) || typeNumber > 0xFFFFFFFFu) return false;
    // The size must equal the bytes left exactly, so a truncated file or trailing bytes fail:
    // "ZREG1 4 3\nabc" gives type 4 and data "abc".
    if (!readNumber(file, pos, '\n', size) || file.size() - pos != size) return false;
    type = static_cast<uint32_t>(typeNumber);
    data = file.substr(pos);
    return true;
}

}  // namespace registry_format
}  // namespace platform
