// The names included files are stored under, on Linux and Windows templates.
#include <gtest/gtest.h>

#include "NameTable.h"
#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "checks/IncludedNames.h"
#include "input/PackConfig.h"

namespace {

struct NameCase {
    const char* names;  // key 2003 as stored
    bool linuxAccepts;
    bool windowsAccepts;
};

// Lists of names; single names are in the table the launcher's tests share.
const NameCase kNameCases[] = {
    {"app.jar;lib.dll;read me.txt", true, true},
    {"app.jar;", false, false},
    {"a.jar;a.jar", false, false},
    {"a.jar;A.JAR", true, false},
};

class IncludedNames : public testing::TestWithParam<NameCase> {};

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

TEST_P(IncludedNames, AreCheckedForTheTemplatesSystem) {
    EXPECT_EQ(accepted(GetParam().names, false), GetParam().linuxAccepts) << "Linux: " << GetParam().names;
    EXPECT_EQ(accepted(GetParam().names, true), GetParam().windowsAccepts) << "Windows: " << GetParam().names;
}

INSTANTIATE_TEST_SUITE_P(Names, IncludedNames, testing::ValuesIn(kNameCases));

// The builder refuses exactly what a launcher of the template's system refuses.
TEST(IncludedNames, FollowTheTableTheLauncherShares) {
    std::vector<test_support::NameRow> rows = test_support::readNameTable(ZELTO_NAME_TABLE);
    ASSERT_FALSE(rows.empty()) << "cannot read " << ZELTO_NAME_TABLE;
    for (const test_support::NameRow& row : rows) {
        EXPECT_EQ(accepted(row.name, false), row.linuxAccepts) << "Linux: '" << row.name << "'";
        EXPECT_EQ(accepted(row.name, true), row.windowsAccepts) << "Windows: '" << row.name << "'";
    }
}

// A Windows launcher reads the names in the product's code page, where U+00A5 (YEN SIGN) is the byte of '\\' in
// code page 932: the name is checked as the launcher will see it, after the conversion.
TEST(IncludedNames, AreCheckedAsTheCodePageWritesThem) {
    const struct {
        const char* names;
        const char* codePage;
        bool accepted;
    } cases[] = {
        {"..\u00a5evil.jar", "932", false},   {"lib\u00a5app.jar", "932", false}, {"..\u00a5evil.jar", "1252", true},
        {"app.jar;\u00a5.jar", "1252", true}, {"a.jar;\u00a5.jar", "932", false},
    };
    for (const auto& c : cases) {
        pack::PackPlan plan;
        plan.files = {"x"};
        plan.narrow[key::kIncludedFileNames] = c.names;
        plan.builder["codepage"] = c.codePage;
        std::string error;
        try {
            pack::checkIncludedNames(plan, true);
        } catch (const pack::PackError& refused) {
            error = refused.what();
        }
        EXPECT_EQ(error.empty(), c.accepted) << c.names << " in " << c.codePage << ": " << error;
        if (!c.accepted) {
            EXPECT_NE(error.find("code page " + std::string(c.codePage)), std::string::npos) << error;
        }
    }
}

TEST(IncludedNames, NoFilesAndNoNamesIsFine) {
    pack::PackPlan plan;
    plan.narrow[key::kIncludedFileNames] = "";
    EXPECT_NO_THROW(pack::checkIncludedNames(plan, true));
}

}  // namespace
