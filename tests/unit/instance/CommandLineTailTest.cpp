#include <gtest/gtest.h>

#include "instance/CommFile.h"
#include "instance/CommandLineTail.h"
#include "text/Tokenizer.h"

namespace {

struct WholeLineCase {
    const char16_t* commandLine;
    const char16_t* tail;
};

class TailOfCommandLine : public ::testing::TestWithParam<WholeLineCase> {};

TEST_P(TailOfCommandLine, KeepsEverythingAfterTheProgramAndItsSpaces) {
    EXPECT_EQ(tailOfCommandLine(GetParam().commandLine), GetParam().tail);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TailOfCommandLine,
    ::testing::Values(WholeLineCase{u"\"C:\\Program Files\\app.exe\" \"a b\" -x", u"\"a b\" -x"},
                      WholeLineCase{u"C:\\Program Files\\app.exe a",
                                    u"Files\\app.exe a"},                      // unquoted path ends at its blank
                      WholeLineCase{u"\"C:\\Program Files\\app.exe -x", u""},  // no closing quote
                      WholeLineCase{u"app.exe    one  two  ", u"one  two  "}, WholeLineCase{u"app.exe", u""},
                      WholeLineCase{u"app.exe   ", u""}, WholeLineCase{u"app.exe\tone", u""},
                      WholeLineCase{u"\"app.exe\"one two", u"two"},  // the search starts at the closing quote
                      WholeLineCase{u"\"app.exe\"", u""}, WholeLineCase{u"\"\" x", u"x"}, WholeLineCase{u"", u""},
                      WholeLineCase{u"app.exe \u00e9\U0001D11E\t\"", u"\u00e9\U0001D11E\t\""}));

struct SplitCase {
    std::vector<std::u16string> arguments;
    const char16_t* tail;
};

class JoinedArgumentTail : public ::testing::TestWithParam<SplitCase> {};

TEST_P(JoinedArgumentTail, QuotesSoThatTheTokenizerGivesEachArgumentBack) {
    std::u16string tail, unwritable;
    ASSERT_TRUE(joinArgumentTail(GetParam().arguments, tail, unwritable));
    EXPECT_EQ(tail, GetParam().tail);
    LaunchArgs split;
    ASSERT_TRUE(splitArguments(tail, split));
    std::vector<std::u16string> given(GetParam().arguments);
    if (!given.empty()) given.erase(given.begin());
    EXPECT_EQ(split, given);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JoinedArgumentTail,
    ::testing::Values(SplitCase{{u"/opt/app"}, u""}, SplitCase{{}, u""}, SplitCase{{u"/opt/my app", u"one"}, u"one"},
                      SplitCase{{u"app", u"a b", u"-x"}, u"\"a b\" -x"}, SplitCase{{u"app", u"", u"x"}, u"\"\" x"},
                      SplitCase{{u"app", u" "}, u"\" \""}, SplitCase{{u"app", u"a\tb", u"say\"s"}, u"a\tb 'say\"s'"},
                      SplitCase{{u"app", u"say", u"\"hi\""}, u"say '\"hi\"'"},
                      SplitCase{{u"app", u"it's", u"a 'b' c"}, u"\"it's\" \"a 'b' c\""},
                      SplitCase{{u"app", u"C:\\dir\\", u"\u00e9t\u00e9 \U0001D11E"},
                                u"C:\\dir\\ \"\u00e9t\u00e9 \U0001D11E\""},
                      SplitCase{{u"app", u"--name=\"a b\""}, u"'--name=\"a b\"'"}));

TEST(JoinArgumentTail, AnArgumentWithBothQuotesCannotBeWritten) {
    std::u16string tail, unwritable;
    EXPECT_FALSE(joinArgumentTail({u"app", u"fine", u"it's \"x\"", u"later"}, tail, unwritable));
    EXPECT_EQ(unwritable, u"it's \"x\"");
}

TEST(CommFileBytes, AreLittleEndianUnitsAndALineFeedWithoutTerminator) {
    EXPECT_EQ(commFileBytes(u"", u""), std::string("\n\0", 2));
    EXPECT_EQ(commFileBytes(u"a \u00e9\U0001D11E", u""), std::string("a\0 \0\xE9\0\x34\xD8\x1E\xDD\n\0", 12));
}

// The first line stays exactly the tail, so a reader of that line alone is unaffected.
TEST(CommFileBytes, TheWorkingDirectoryIsASecondLine) {
    std::string first("a\0 \0\xE9\0\n\0", 8);
    EXPECT_EQ(commFileBytes(u"a \u00e9", u"/h\U0001D11E"), first + std::string("/\0h\0\x34\xD8\x1E\xDD\n\0", 10));
    EXPECT_EQ(commFileBytes(u"", u"C:\\w d"), std::string("\n\0C\0:\0\\\0w\0 \0d\0\n\0", 16));
}

TEST(CommFileBytes, ADirectoryThatCannotBeReadBackWholeIsLeftOut) {
    std::string first("a\0\n\0", 4);
    EXPECT_EQ(commFileBytes(u"a", u"/tmp/two\nlines"), first);
    EXPECT_EQ(commFileBytes(u"a", u"/tmp/ends\n"), first);
}

}  // namespace
