/*
 * Checks that collapseBackslashes turns runs of path separators into one, and that exePath names
 * the running test binary. Inputs are written with backslashes and converted to the platform
 * separator, so one table serves both systems.
 */
#include <gtest/gtest.h>

#include "config/ExePath.h"
#include "platform/Platform.h"

namespace {

struct CollapseCase {
    const char* windowsInput;
    const char* windowsOutput;
    const char* posixOutput;  // same input with '/' for '\'
};

// Each backslash becomes kPathSeparator, so the same literal checks forward slashes on POSIX.
std::string withSeparator(std::string text) {
    for (char& c : text)
        if (c == '\\') c = platform::kPathSeparator;
    return text;
}

class Collapse : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(Collapse, RunsOfSeparatorsBecomeOne) {
    std::string path = withSeparator(GetParam().windowsInput);
    collapseBackslashes(path);
    // Where the network prefix is kept, a leading pair of separators survives (three collapse to
    // two). Otherwise every run, including a leading one, becomes a single separator.
    std::string expected = platform::kKeepsNetworkPrefix ? GetParam().windowsOutput : GetParam().posixOutput;
    EXPECT_EQ(path, withSeparator(expected));
}

INSTANTIATE_TEST_SUITE_P(Table, Collapse,
                         ::testing::Values(CollapseCase{"C:\\\\a\\\\\\b", "C:\\a\\b", "C:\\a\\b"},
                                           CollapseCase{"\\\\\\server\\share", "\\\\server\\share", "\\server\\share"},
                                           CollapseCase{"\\\\server\\share", "\\\\server\\share", "\\server\\share"},
                                           CollapseCase{"\\a", "\\a", "\\a"}, CollapseCase{"", "", ""},
                                           CollapseCase{"a\\\\", "a\\", "a\\"}, CollapseCase{"\\\\", "\\\\", "\\"}));

TEST(ExePath, NamesThisProcessesExecutable) {
    const std::string& path = exePath();
    EXPECT_NE(path.find("unit_tests"), std::string::npos) << path;
    // Comparing addresses shows that every call returns the same stored string.
    EXPECT_EQ(&exePath(), &path);  // computed once
}

}  // namespace
