// Directory lists handed to the environment never hold an empty or a relative
// entry: either would make the loader or the VM search the current directory.
#include <gtest/gtest.h>

#include "paths/SearchPath.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"

namespace {

#ifdef _WIN32
const char* const kA = "C:\\a";
const char* const kB = "C:/b";
const char* const kC = "\\\\server\\c";
#else
const char* const kA = "/a";
const char* const kB = "/b";
const char* const kC = "/c";
#endif

struct JoinCase {
    const char* name;
    std::vector<std::string> front;
    std::string inherited;  // '|' stands for the platform's separator
    std::vector<std::string> back;
    std::string expected;  // likewise
};

std::string withSeparator(std::string text) {
    for (char& c : text)
        if (c == '|') c = platform::kPathListSeparator;
    return text;
}

class JoinSearchPath : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinSearchPath, LeavesOutEmptyAndRelativeEntries) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(joinSearchPath(c.front, withSeparator(c.inherited), c.back, platform::kPathListSeparator),
              withSeparator(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, JoinSearchPath,
    ::testing::Values(
        JoinCase{"NothingAtAll", {}, "", {}, ""}, JoinCase{"OnlyAddedUnsetBefore", {kA}, "", {}, kA},
        JoinCase{"OnlyInherited", {}, std::string(kA) + "|" + kB, {}, std::string(kA) + "|" + kB},
        JoinCase{"AppendedToNothing", {}, "", {kC}, kC},
        JoinCase{
            "EmptyEntriesInherited", {kA}, std::string("|") + kB + "||", {kC}, std::string(kA) + "|" + kB + "|" + kC},
        JoinCase{"RelativeEntriesInherited", {}, std::string("lib|.|") + kB + "|..", {}, std::string(kB)},
        JoinCase{"EmptyAddedEntry", {"", kA}, "|", {""}, kA}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return info.param.name; });

TEST(SearchPathVariable, AnEmptyListRemovesTheVariable) {
    const std::string name = "ZELTO_TEST_SEARCH_PATH";
    setSearchPathVariable(name, kA);
    std::string value;
    ASSERT_TRUE(platform::getEnvironmentVariable(name, value));
    EXPECT_EQ(value, kA);
    setSearchPathVariable(name, "");
    EXPECT_FALSE(platform::getEnvironmentVariable(name, value));
}

}  // namespace
