// The 8-bit texts of Windows launchers in their code page.
#include <gtest/gtest.h>

#include "PackError.h"
#include "checks/NarrowTexts.h"
#include "codecs/CodePage.h"

namespace {

struct Encoded {
    const char* utf8;
    int codePage;
    const char* bytes;
};

// Each row pairs UTF-8 input with its expected bytes. 65001 leaves UTF-8 unchanged, and 932 shows
// one character becoming two bytes.
const Encoded kEncoded[] = {
    {"Z\xC3\xA9lto", 1252, "Z\xE9lto"},
    {"\xE2\x82\xAC 5", 1252, "\x80 5"},
    {"plain ASCII", 1252, "plain ASCII"},
    {"\xCE\xA9", 1253, "\xD9"},
    {"\xD0\x96", 1251, "\xC6"},
    {"\xE6\x97\xA5", 932, "\x93\xFA"},
    {"\xE2\x9C\x93 kept", 65001, "\xE2\x9C\x93 kept"},
};

TEST(CodePage, ConvertsUtf8AndBack) {
    for (const Encoded& c : kEncoded) {
        // Each row is checked in both directions, so the conversion must round-trip.
        EXPECT_EQ(pack::toCodePage(c.utf8, c.codePage, "k"), c.bytes) << c.utf8 << " in " << c.codePage;
        EXPECT_EQ(pack::fromCodePage(c.bytes, c.codePage), c.utf8) << c.utf8 << " in " << c.codePage;
    }
}

// The third argument prefixes every message to name where the value came from.
std::string errorOf(const std::string& utf8, int codePage) {
    try {
        pack::toCodePage(utf8, codePage, "app.conf:4: message.caption");
    } catch (const pack::PackError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(CodePage, RefusesWhatTheCodePageCannotHold) {
    // substr(0, 100) compares only up to "choose", the start of the advice in the message.
    // Malformed UTF-8 gets its own message, and an unknown code page is refused.
    EXPECT_EQ(errorOf("Caf\xC3\xA9 \xCE\xA9", 1252).substr(0, 100),
              "app.conf:4: message.caption: the character '\xCE\xA9' (U+03A9) cannot be written in code page 1252; "
              "choose");
    EXPECT_NE(errorOf("\xF0\x9F\x98\x80", 1252).find("(U+1F600)"), std::string::npos);
    EXPECT_EQ(errorOf("a\xC3(", 1252), "app.conf:4: message.caption: the value is not UTF-8 text");
    EXPECT_EQ(errorOf("\xFF", 1252), "app.conf:4: message.caption: the value is not UTF-8 text");
    EXPECT_NE(errorOf("x", 99999).find("code page 99999 is not one the builder knows"), std::string::npos);
}

// encodeNarrowTexts converts every narrow value with the code page in plan.builder["codepage"],
// which is 1252 when unset. Errors name the key by its config name, files.names for 2003. Once
// 1253 is set, the same value converts.
TEST(CodePage, EveryNarrowValueIsConvertedAndTheDefaultIs1252) {
    pack::PackPlan plan;
    plan.narrow = {{1000, "Z\xC3\xA9lto"}, {2003, "\xC3\xA9.txt"}};
    pack::encodeNarrowTexts(plan);
    EXPECT_EQ(plan.narrow.at(1000), "Z\xE9lto");
    EXPECT_EQ(plan.narrow.at(2003), "\xE9.txt");

    plan.narrow = {{2003, "\xCE\xA9.txt"}};
    try {
        pack::encodeNarrowTexts(plan);
        ADD_FAILURE() << "no error";
    } catch (const pack::PackError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("files.names: the character", 0), 0u) << error.what();
    }
    plan.builder["codepage"] = "1253";
    pack::encodeNarrowTexts(plan);
    EXPECT_EQ(plan.narrow.at(2003), "\xD9.txt");
}

}  // namespace
