/*
 * Builds the exact bytes a hand-over file should hold: the first line and directory line, a marker
 * line, one length-prefixed record per argument plus the directory when it is not empty, and an
 * end mark, all as UTF-16LE.
 */
#include "HandOverFormat.h"

namespace e2e {
namespace {

bool fitsOnOneLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

// The length counts UTF-16 code units, not UTF-8 bytes: "\xF0\x9F\x98\x80" is four bytes, but two
// units.
std::string record(char tag, const std::string& utf8) {
    return std::string(1, tag) + std::to_string(utf16le(utf8).size() / 2) + ":" + utf8 + "\n";
}

}  // namespace

std::string utf16le(const std::string& utf8) {
    std::string bytes;
    auto unit = [&bytes](char32_t u) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>((u >> 8) & 0xFF);
    };
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Lead byte C3 gives one extra byte and mask 0x1F; with A9 the point becomes (3 << 6) |
        // 0x29 = 0xE9.
        char32_t point = extra ? c & (0x3F >> extra) : c;
        for (int k = 1; k <= extra; ++k) point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        if (point < 0x10000) {
            unit(point);
        } else {
            // U+1F600 becomes the units 0xD83D and 0xDE00.
            unit(0xD800 + ((point - 0x10000) >> 10));
            unit(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

std::string handOverFileBytes(const std::string& firstLine, const std::vector<std::string>& arguments,
                              const std::string& directory) {
    // A line holding CR or LF is written empty, so that only the records carry such text.
    std::string text = (fitsOnOneLine(firstLine) ? firstLine : "") + "\n" +
                       (fitsOnOneLine(directory) ? directory : "") + "\nZELTO-EXACT/1\n";
    for (const std::string& argument : arguments) text += record('a', argument);
    if (!directory.empty()) text += record('d', directory);
    return utf16le(text + "end\n");
}

}  // namespace e2e
