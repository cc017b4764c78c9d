#include <gtest/gtest.h>

#include "PackTestFiles.h"
#include "codecs/Utf16Text.h"

namespace {

using pack_test::bytes;

struct Conversion {
    std::string utf8;
    std::string utf16le;
};

TEST(Utf16Text, ConvertsWellFormedUtf8) {
    const Conversion cases[] = {
        {"", ""},
        {"Az", bytes("A\0z\0")},
        {"\xC3\xA9", bytes("\xE9\0")},                    // U+00E9, two bytes
        {"\xE2\x82\xAC", bytes("\xAC\x20")},              // U+20AC, three bytes
        {"\xEF\xBF\xBF", bytes("\xFF\xFF")},              // U+FFFF, last before surrogate pairs
        {"\xF0\x9F\x98\x80", bytes("\x3D\xD8\x00\xDE")},  // U+1F600 -> D83D DE00
        {"\xF4\x8F\xBF\xBF", bytes("\xFF\xDB\xFF\xDF")},  // U+10FFFF
        {bytes("a\0b"), bytes("a\0\0\0b\0")},             // NUL is text like any other
    };
    for (const Conversion& c : cases) EXPECT_EQ(pack::utf8ToUtf16le(c.utf8), c.utf16le) << c.utf8;
}

TEST(Utf16Text, RefusesMalformedUtf8) {
    const char* cases[] = {
        "\x80",              // continuation without a lead
        "a\xC3",             // cut two-byte sequence
        "\xE2\x82",          // cut three-byte sequence
        "\xC3\x41",          // lead followed by a non-continuation
        "\xC0\x80",          // overlong NUL
        "\xE0\x80\xAF",      // overlong '/'
        "\xF0\x8F\xBF\xBF",  // overlong U+FFFF
        "\xED\xA0\x80",      // surrogate U+D800
        "\xED\xBF\xBF",      // surrogate U+DFFF
        "\xF4\x90\x80\x80",  // U+110000
        "\xF8\x88\x80\x80\x80",
        "\xFF",
    };
    for (const char* text : cases) EXPECT_EQ(pack::utf8ToUtf16le(text), std::nullopt) << text;
}

}  // namespace
