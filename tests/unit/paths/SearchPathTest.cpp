// Directory lists handed to the environment never hold an empty or a relative
// entry: either would make the loader or the VM search the current directory.
// However the text was written, the one clean list is all that gets through.
#include <gtest/gtest.h>

#include "paths/SearchPath.h"
#include "platform/Platform.h"
#include "platform/PlatformDirectoryList.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformLibrary.h"

namespace {

// text is split on the platform's separators. expected holds the entries that are kept, in order.
struct ListCase {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
};

class CleanDirectoryList : public ::testing::TestWithParam<ListCase> {};

// Checks both the kept entries and their text joined with the platform separator, which is empty
// when nothing is kept.
TEST_P(CleanDirectoryList, KeepsOnlyAnchoredEntries) {
    const ListCase& c = GetParam();
    platform::DirectoryList list(c.text);
    EXPECT_EQ(list.entries(), c.expected);
    std::string joined;
    for (const std::string& entry : c.expected)
        joined += (joined.empty() ? "" : std::string(1, platform::kPathListSeparator)) + entry;
    EXPECT_EQ(list.text(), joined);
}

#ifdef _WIN32
// Empty entries, relative entries, drive-relative entries and rooted-without-drive entries are
// dropped. A quoted absolute entry keeps its quotes.
INSTANTIATE_TEST_SUITE_P(
    Table, CleanDirectoryList,
    ::testing::Values(ListCase{"Nothing", "", {}}, ListCase{"OnlySeparators", ";;;", {}},
                      ListCase{"Anchored", "C:\\a;C:/b;\\\\server\\c", {"C:\\a", "C:/b", "\\\\server\\c"}},
                      ListCase{"EmptyAndRelative", ";C:\\a;;lib;.;..\\x;C:rel;\\rooted;", {"C:\\a"}},
                      ListCase{"QuotedAnchored", "\"C:\\Program Files\\x\";\"lib\"", {"\"C:\\Program Files\\x\""}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });
#else
// Both ':' and ';' separate entries. A quote is part of a name, so "\"/usr/lib" is relative and
// dropped, while "/usr/lib\"" is kept.
INSTANTIATE_TEST_SUITE_P(Table, CleanDirectoryList,
                         ::testing::Values(ListCase{"Nothing", "", {}}, ListCase{"OnlySeparators", ":;::", {}},
                                           ListCase{"Anchored", "/a:/b;/c", {"/a", "/b", "/c"}},
                                           ListCase{"TrailingColon", "/opt/myapp/native:", {"/opt/myapp/native"}},
                                           ListCase{"RelativeWithColon", "lib:", {}},
                                           ListCase{"DotAfterColon", "/opt/nl:.", {"/opt/nl"}},
                                           ListCase{"ColonDotColon", ":.:", {}},
                                           ListCase{"SemicolonJoined", "/a;;lib;/b:..:./c", {"/a", "/b"}},
                                           ListCase{"LeadingQuoteIsAName", "\"/usr/lib:/usr/lib\"", {"/usr/lib\""}},
                                           ListCase{"QuoteInsideStaysAName", "/usr/\"lib\"", {"/usr/\"lib\""}}),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });
#endif

// Both lists are cleaned, and the second is added after the first.
TEST(CleanDirectoryList, AppendKeepsBothCleanListsInOrder) {
    const std::string sep(1, platform::kPathListSeparator);
#ifdef _WIN32
    platform::DirectoryList list("C:\\a;.");
    list.append(platform::DirectoryList(";C:\\b"));
    EXPECT_EQ(list.text(), "C:\\a" + sep + "C:\\b");
#else
    platform::DirectoryList list("/a:.");
    list.append(platform::DirectoryList(":/b"));
    EXPECT_EQ(list.text(), "/a" + sep + "/b");
#endif
    // The relative "." is recorded as left out, but the empty entry of the second list is not.
    EXPECT_EQ(list.leftOut(), std::vector<std::string>{"."});
}

TEST(SearchPathVariable, AnEmptyListRemovesTheVariable) {
    const std::string name = "ZELTO_TEST_SEARCH_PATH";
    const std::string anchored = platform::kPathListSeparator == ';' ? "C:\\a" : "/a";
    // A list that keeps an entry sets the variable to that entry.
    setSearchPathVariable(name, platform::DirectoryList(anchored));
    std::string value;
    ASSERT_TRUE(platform::getEnvironmentVariable(name, value));
    EXPECT_EQ(value, anchored);
    // ".." is relative, so the cleaned list is empty and the variable is removed.
    setSearchPathVariable(name, platform::DirectoryList(".."));
    EXPECT_FALSE(platform::getEnvironmentVariable(name, value));
}

// What the launcher inherited is cleaned before any child starts; an unset variable stays unset.
TEST(SearchPathVariable, InheritedListsAreCleanedAndUnsetOnesStayUnset) {
    // The native library variable may itself be PATH, so each step on it is guarded.
    const std::string native = platform::kNativeLibraryPathVariable;
    std::string savedPath, savedNative, value;
    bool hadPath = platform::getEnvironmentVariable("PATH", savedPath);
    bool hadNative = platform::getEnvironmentVariable(native, savedNative);
    const std::string sep(1, platform::kPathListSeparator);
    const std::string anchored = platform::kPathListSeparator == ';' ? "C:\\a" : "/a";
    if (native != "PATH") platform::unsetEnvironmentVariable(native);
    // PATH is set to an empty entry, ".", the anchored directory and "bin"; only the anchored
    // directory should remain.
    platform::setEnvironmentVariable("PATH", sep + "." + sep + anchored + sep + "bin");
    cleanInheritedSearchPaths();
    EXPECT_TRUE(platform::getEnvironmentVariable("PATH", value));
    EXPECT_EQ(value, anchored);
    // Cleaning does not create a native library variable that was unset.
    if (native != "PATH") EXPECT_FALSE(platform::getEnvironmentVariable(native, value));
    // Puts back the values the variables had before the test.
    if (hadPath) platform::setEnvironmentVariable("PATH", savedPath);
    if (hadNative) platform::setEnvironmentVariable(native, savedNative);
}

}  // namespace
