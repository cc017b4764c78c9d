// The 8-bit texts of the file functions under the ANSI code page in force:
// 1252 by default, UTF-8 (65001) where the user chose it. The suites run these
// cases under both.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "paths/Paths.h"
#include "platform/Platform.h"

namespace {

bool ansiIsUtf8() { return GetACP() == CP_UTF8; }

TEST(CodePageText, TextsOfTheCodePageComeBackWhole) {
    bool usedDefault = true;
    std::string narrow = platform::utf16ToFileText(u"caf\u00e9", &usedDefault);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(narrow, ansiIsUtf8() ? "caf\xC3\xA9" : "caf\xE9");
    EXPECT_EQ(platform::fileTextToUtf16(narrow), u"caf\u00e9");
}

TEST(CodePageText, CharactersOutsideTheCodePageCountAsALoss) {
    bool usedDefault = false;
    std::string narrow = platform::utf16ToFileText(u"\u0416-\u4e2d", &usedDefault);
    EXPECT_EQ(usedDefault, !ansiIsUtf8());
    if (ansiIsUtf8()) EXPECT_EQ(narrow, "\xD0\x96-\xE4\xB8\xAD");
    EXPECT_FALSE(narrow.empty());
    // An unpaired surrogate has no 8-bit form under any code page.
    std::u16string lone = u"a";
    lone += static_cast<char16_t>(0xD800);
    lone += u"z";
    usedDefault = false;
    EXPECT_FALSE(platform::utf16ToFileText(lone, &usedDefault).empty());
    EXPECT_TRUE(usedDefault);
}

TEST(CodePageText, PathsKeepTheirNamesWhenLowerCased) {
    std::string path = ansiIsUtf8() ? "C:\\Dir\xD0\x96\\App.EXE" : "C:\\Caf\xC9\\App.EXE";
    lowerCasePath(path);
    EXPECT_EQ(path, ansiIsUtf8() ? "c:\\dir\xD0\x96\\app.exe" : "c:\\caf\xC9\\app.exe");
    std::string full = fullPath(ansiIsUtf8() ? "C:\\Dir\xD0\x96\\.\\App.EXE" : "C:\\Caf\xC9\\.\\App.EXE", false);
    EXPECT_EQ(full, path);
}

}  // namespace
