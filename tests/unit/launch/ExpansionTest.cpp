/*
 * Tests expandVariables, which rewrites a string in place, and replaceAll. Launcher variables are
 * matched in both the %NAME% and ${NAME} spellings, under either prefix. Environment variables are
 * matched only in the ${NAME} form, either as spelled or with the name upper-cased. The
 * EnvironmentVariables fixture sets real variables and unsets them all in TearDown, and it reads
 * the order of the environment block to predict the expansion order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestFiles.h"
#include "config/RunFacts.h"
#include "launch/Expansion.h"
#include "paths/Paths.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformPath.h"

namespace {

using testing_support::setEnv;
using testing_support::unsetEnv;

// Copies the text so that the in-place expansion can be checked as a returned value.
std::string expanded(std::string text) {
    expandVariables(text);
    return text;
}

// A one-character string, so that it can be added to expected text with +=.
const std::string kSeparator(1, platform::kPathListSeparator);

struct FixedCase {
    const char* text;
    const char* expected;  // "@" stands for the executable's directory, "|" for the separator
};

class FixedVariables : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedVariables, ExpandToTheLaunchersValues) {
    std::string expected;
    // Builds the expected text from its placeholders. For example "a|b|c" becomes "a", the
    // separator, "b", the separator, "c".
    for (const char* c = GetParam().expected; *c; ++c) {
        if (*c == '@')
            expected += exeDirectory();
        else if (*c == '|')
            expected += kSeparator;
        else
            expected += *c;
    }
    EXPECT_EQ(expanded(GetParam().text), expected);
}

// Before extraction and JVM selection the temp directory and JVM home are empty.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedVariables,
    ::testing::Values(FixedCase{"%ZELTO_EXEDIR%app.jar", "@app.jar"}, FixedCase{"${TARVELKIN_EXEDIR}x", "@x"},
                      FixedCase{"${launcher:sys.launcherDirectory}", "@"},
                      FixedCase{"a%ZELTO_PATHLIST_SEPARATOR%b${launcher:sys.pathlistSeparator}c", "a|b|c"},
                      FixedCase{"[%ZELTO_TEMPDIR%][${TARVELKIN_TEMPDIR}][${launcher:sys.launcherTempDirectory}]",
                                "[][][]"},
                      FixedCase{"[%TARVELKIN_JVM_HOME%][${ZELTO_JVM_HOME}][${launcher:sys.jvmHome}]", "[][][]"},
                      FixedCase{"%zelto_exedir% ${ZELTO_EXEDIR", "%zelto_exedir% ${ZELTO_EXEDIR"}, FixedCase{"", ""}));

class EnvironmentVariables : public ::testing::Test {
protected:
    void TearDown() override {
        // Every name that any test in the fixture sets is unset here, so no variable carries into
        // a later test.
        for (const char* name : {"ZtMixed", "ZT_SELF", "ZT_FIRST", "ZT_SECOND", "ZELTO_TEMPDIR", "ZT_LONG"})
            unsetEnv(name);
    }
    // Position of a variable in the environment block.
    static size_t positionOf(const std::string& name) {
        // When the name is absent, this returns entries.size(), which sorts after any variable
        // that is present.
        std::vector<std::string> entries = platform::environmentEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].rfind(name + "=", 0) == 0) return i;
        return entries.size();
    }
};

TEST_F(EnvironmentVariables, MatchAsSpelledAndUpperCasedInBraceFormOnly) {
    setEnv("ZtMixed", "v");
    // "${ZTMIXED}" matches through the upper-cased name. The lower-case spelling and the percent
    // form are left as they are.
    EXPECT_EQ(expanded("${ZtMixed} ${ZTMIXED} ${ztmixed} %ZtMixed%"), "v v ${ztmixed} %ZtMixed%");
}

TEST_F(EnvironmentVariables, CannotOverrideALauncherVariable) {
    setEnv("ZELTO_TEMPDIR", "from-environment");
    // The launcher's own temp directory is still empty here, and the environment value does not
    // replace it.
    EXPECT_EQ(expanded("[${ZELTO_TEMPDIR}]"), "[]");
}

TEST_F(EnvironmentVariables, AValueHoldingItsOwnTokenIsInsertedOnce) {
    setEnv("ZT_SELF", "a${ZT_SELF}b");
    // The inserted value is not searched for the same token again, so expansion ends instead of
    // repeating.
    EXPECT_EQ(expanded("<${ZT_SELF}>"), "<a${ZT_SELF}b>");
}

TEST_F(EnvironmentVariables, InsertedTokensOfLaterVariablesExpandEarlierOnesStay) {
    setEnv("ZT_FIRST", "1");
    setEnv("ZT_SECOND", "2");
    // Which variable expands first depends on the order of the environment block, so the test
    // reads that order instead of assuming one.
    bool firstComesFirst = positionOf("ZT_FIRST") < positionOf("ZT_SECOND");
    std::string earlier = firstComesFirst ? "ZT_FIRST" : "ZT_SECOND";
    std::string later = firstComesFirst ? "ZT_SECOND" : "ZT_FIRST";
    std::string laterValue = firstComesFirst ? "2" : "1";
    // With ZT_FIRST earlier, ZT_FIRST is "x${ZT_SECOND}" and ZT_SECOND is "2${ZT_FIRST}". Then
    // "${ZT_FIRST}" becomes "x${ZT_SECOND}", which becomes "x2${ZT_FIRST}", and expansion stops
    // there.
    setEnv(earlier, "x${" + later + "}");
    setEnv(later, laterValue + "${" + earlier + "}");
    // The earlier value is inserted, then the later token inside it expands; the
    // earlier token inserted by the later value stays.
    EXPECT_EQ(expanded("${" + earlier + "}"), "x" + laterValue + "${" + earlier + "}");
}

TEST_F(EnvironmentVariables, LongValuesGrowTheText) {
    std::string value(30000, 'v');  // Windows caps a variable at 32767 characters
    setEnv("ZT_LONG", value);
    std::string text;
    // Five tokens give a result of 150005 characters, far longer than the 60-character input.
    for (int i = 0; i < 5; ++i) text += "${ZT_LONG};";
    EXPECT_EQ(expanded(text), value + ";" + value + ";" + value + ";" + value + ";" + value + ";");
}

TEST(ReplaceAll, InsertedTextIsNotSearchedAgain) {
    std::string text = "aXbX";
    // "aXbX" gives "aXXbXX": each inserted "XX" is skipped, so the loop ends. An empty pattern
    // leaves the text unchanged.
    replaceAll(text, "X", "XX");
    EXPECT_EQ(text, "aXXbXX");
    std::string empty;
    replaceAll(empty, "X", "y");
    EXPECT_EQ(empty, "");
    std::string untouched = "abc";
    replaceAll(untouched, "", "y");
    EXPECT_EQ(untouched, "abc");
}

}  // namespace
