/*
 * Builds the hand-over file as UTF-16 text (two readable lines, the marker, one length-prefixed
 * record per argument and one for a known directory, then "end") and turns it into bytes.
 * writeHandOverFile maps the platform's three results onto this module's own.
 */
#include "instance/HandOverFile.h"

#include "platform/Platform.h"
#include "platform/PlatformFile.h"

namespace {

const char16_t kExactMarker[] = u"ZELTO-EXACT/1";

std::u16string decimal(size_t number) {
    std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// The length counts UTF-16 units, so a value with a line feed comes back whole: u"x\ny" gives a3:,
// then x, a line feed and y, then the closing line feed.
void appendRecord(std::u16string& text, char16_t tag, const std::u16string& value) {
    text += tag;
    text += decimal(value.size());
    text += u':';
    text += value;
    text += u'\n';
}

}  // namespace

bool fitsOnOneLine(const std::u16string& text) { return text.find_first_of(u"\r\n") == std::u16string::npos; }

std::string handOverFileBytes(const std::u16string& firstLine, const std::vector<std::u16string>& arguments,
                              const std::u16string& directory) {
    // A first line or directory with a line break is left blank here; its record still carries it
    // exactly.
    std::u16string text = fitsOnOneLine(firstLine) ? firstLine : std::u16string();
    text += u'\n';
    if (fitsOnOneLine(directory)) text += directory;
    text += u'\n';
    text += kExactMarker;
    text += u'\n';
    for (const std::u16string& argument : arguments) appendRecord(text, u'a', argument);
    if (!directory.empty()) appendRecord(text, u'd', directory);
    text += u"end\n";
    std::string bytes;
    bytes.reserve(2 * text.size());
    // Each unit goes out low byte first: u'A' (0x0041) becomes 0x41, then 0x00.
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

HandOverFileResult writeHandOverFile(const std::string& path, const std::string& bytes, uint32_t& error) {
    switch (platform::writeNewFile(path, bytes, error)) {
        case platform::NewFileResult::Written:
            return HandOverFileResult::Written;
        case platform::NewFileResult::NotCreated:
            return HandOverFileResult::NotCreated;
        default:
            return HandOverFileResult::NotWritten;
    }
}
