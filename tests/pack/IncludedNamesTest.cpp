// The names included files are stored under, on Linux and Windows templates.
#include <gtest/gtest.h>

#include "IncludedNames.h"
#include "PackConfig.h"
#include "PackError.h"
#include "catalogue/Catalogue.h"

namespace {

struct NameCase {
    const char* names;  // key 2003 as stored
    bool linuxAccepts;
    bool windowsAccepts;
};

// Names in one entry are separated by ';'. An empty name, path parts, colons, control characters
// and exact duplicates fail on both systems. Device names (CON, PRN, AUX, NUL, COM1 to COM9, LPT1
// to LPT9, even with an extension), a trailing dot or space, and names equal but for case fail
// only on Windows.
const NameCase kNameCases[] = {
    {"app.jar;lib.dll;read me.txt", true, true},
    {"Caf\xC3\xA9.txt", true, true},
    {"..", false, false},
    {".", false, false},
    {"app.jar;", false, false},
    {"../x", false, false},
    {"sub/x", false, false},
    {"sub\\x", false, false},
    {"c:x", false, false},
    {"x:stream", false, false},
    {"a\tb", false, false},
    {"a\x7F", false, false},
    {"CON", true, false},
    {"con.txt", true, false},
    {"Nul .txt", true, false},
    {"aux.tar.gz", true, false},
    {"prn", true, false},
    {"PRN.log", true, false},
    {"COM1", true, false},
    {"com9.txt", true, false},
    {"LPT1", true, false},
    {"lpt9.log", true, false},
    {"COM0", true, true},
    {"LPT10", true, true},
    {"console.txt", true, true},
    {"name.", true, false},
    {"name ", true, false},
    {"a.jar;a.jar", false, false},
    {"a.jar;A.JAR", true, false},
};

class IncludedNames : public testing::TestWithParam<NameCase> {};

// Returns whether checkIncludedNames passes for a plan with one file; a refusal must be a
// PackError whose message contains "name".
bool accepted(const std::string& names, bool windows) {
    pack::PackPlan plan;
    plan.files = {"x"};
    plan.narrow[key::kIncludedFileNames] = names;
    try {
        pack::checkIncludedNames(plan, windows);
        return true;
    } catch (const pack::PackError& error) {
        EXPECT_NE(std::string(error.what()).find("name"), std::string::npos) << error.what();
        return false;
    }
}

// Each case runs once per system: the flag is false for Linux and true for Windows.
TEST_P(IncludedNames, AreCheckedForTheTemplatesSystem) {
    EXPECT_EQ(accepted(GetParam().names, false), GetParam().linuxAccepts) << "Linux: " << GetParam().names;
    EXPECT_EQ(accepted(GetParam().names, true), GetParam().windowsAccepts) << "Windows: " << GetParam().names;
}

INSTANTIATE_TEST_SUITE_P(Names, IncludedNames, testing::ValuesIn(kNameCases));

// With no files, an empty name entry is accepted even for Windows.
TEST(IncludedNames, NoFilesAndNoNamesIsFine) {
    pack::PackPlan plan;
    plan.narrow[key::kIncludedFileNames] = "";
    EXPECT_NO_THROW(pack::checkIncludedNames(plan, true));
}

}  // namespace
