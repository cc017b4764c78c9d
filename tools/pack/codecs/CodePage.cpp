/*
 * Converts configured UTF-8 text into the bytes of a Windows code page and back, passing UTF-8
 * through unchanged. Each host conversion failure becomes a PackError that names the offending
 * character or the code page.
 */
#include "codecs/CodePage.h"

#include <cerrno>
#include <cstdio>

#include "PackError.h"
#include "codecs/CodePageConversion.h"

namespace pack {

namespace {

constexpr int kUtf8CodePage = 65001;

// The UTF-8 sequence starting at `at`, for naming it in an error.
std::string characterAt(const std::string& utf8, size_t at) {
    // Takes the byte at `at` and every continuation byte (10xxxxxx) that follows it.
    size_t end = at + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    return utf8.substr(at, end - at);
}

std::string codePoint(const std::string& character) {
    unsigned char lead = static_cast<unsigned char>(character[0]);
    // Masks off the lead byte's length marker: C3 A9 gives 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 =
    // 0xE9, printed as U+00E9.
    uint32_t value = character.size() == 1 ? lead : lead & (0xFF >> (character.size() + 1));
    for (size_t i = 1; i < character.size(); ++i)
        value = value << 6 | (static_cast<unsigned char>(character[i]) & 0x3F);
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", value);
    return text;
}

}  // namespace

std::string toCodePage(const std::string& utf8, int codePage, const std::string& origin) {
    if (codePage == kUtf8CodePage) return utf8;
    std::string out;
    size_t at = 0;
    switch (utf8ToCodePage(utf8, codePage, out, at)) {
        case Conversion::Done:
            return out;
        case Conversion::UnknownCodePage:
            throw PackError(origin + ": code page " + std::to_string(codePage) + " is not one the builder knows");
        case Conversion::NotUtf8:
            break;
        case Conversion::Unconvertible: {
            std::string character = characterAt(utf8, at);
            // The host may report malformed input as unconvertible. So only a lead byte of the
            // form 11xxxxxx followed by at least one continuation byte is named as a character;
            // anything else falls through to the not-UTF-8 error.
            bool validUtf8 = (static_cast<unsigned char>(character[0]) & 0xC0) == 0xC0 && character.size() > 1;
            if (!validUtf8) break;
            throw PackError(origin + ": the character '" + character + "' (" + codePoint(character) +
                            ") cannot be written in code page " + std::to_string(codePage) +
                            "; choose another code page with --codepage or leave the character out");
        }
    }
    throw PackError(origin + ": the value is not UTF-8 text");
}

std::string fromCodePage(const std::string& bytes, int codePage) {
    return codePage == kUtf8CodePage ? bytes : codePageToUtf8(bytes, codePage);
}

}  // namespace pack
