/*
 * Checks, through tables of inputs and expected results, three ways of producing the argument
 * tail: from one whole command line, from arguments already split with the program first, and as
 * the comm file's bytes.
 */
#include <gtest/gtest.h>

#include "instance/CommFile.h"
#include "instance/CommandLineTail.h"

namespace {

struct WholeLineCase {
    const char16_t* commandLine;
    const char16_t* tail;
};

class TailOfCommandLine : public ::testing::TestWithParam<WholeLineCase> {};

TEST_P(TailOfCommandLine, KeepsEverythingAfterTheProgramAndItsSpaces) {
    EXPECT_EQ(tailOfCommandLine(GetParam().commandLine), GetParam().tail);
}

// Only a space ends an unquoted program name, so the tab case yields nothing. With a quoted name,
// the search for a space starts at the closing quote, so "one" glued to it stays with the program.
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

TEST_P(JoinedArgumentTail, QuotesOnlyArgumentsWithABlankOrNothing) {
    EXPECT_EQ(joinedArgumentTail(GetParam().arguments), GetParam().tail);
}

// The first argument is dropped as the program. An empty argument or a lone space gets quotes,
// while a tab or a quote inside an argument does not.
INSTANTIATE_TEST_SUITE_P(
    Table, JoinedArgumentTail,
    ::testing::Values(SplitCase{{u"/opt/app"}, u""}, SplitCase{{}, u""}, SplitCase{{u"/opt/my app", u"one"}, u"one"},
                      SplitCase{{u"app", u"a b", u"-x"}, u"\"a b\" -x"}, SplitCase{{u"app", u"", u"x"}, u"\"\" x"},
                      SplitCase{{u"app", u" "}, u"\" \""}, SplitCase{{u"app", u"a\tb", u"say\"s"}, u"a\tb say\"s"}));

TEST(CommFileBytes, AreLittleEndianUnitsAndALineFeedWithoutTerminator) {
    EXPECT_EQ(commFileBytes(u""), std::string("\n\0", 2));
    // "é" is the one unit E9 00. U+1D11E is the surrogate pair D834 DD1E, stored as 34 D8 1E DD.
    // With the line feed 0A 00, that gives 12 bytes.
    EXPECT_EQ(commFileBytes(u"a \u00e9\U0001D11E"), std::string("a\0 \0\xE9\0\x34\xD8\x1E\xDD\n\0", 12));
}

}  // namespace
