/*
 * Checks the UTF-16 argument splitter against a table that gives each input, its expected tokens
 * and whether every quote closed. It then checks that the narrow tokenizer returns plain ASCII
 * tokens unchanged and ends the process when a quote stays open.
 */
#include <gtest/gtest.h>

#include "config/ConfigStore.h"
#include "runtime/Messages.h"
#include "runtime/Tokenizer.h"

namespace {

// closed is the expected return value of splitArguments, and it is false when the input leaves a
// quote open.
struct SplitCase {
    std::u16string input;
    std::vector<std::u16string> tokens;
    bool closed;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, FollowsTheQuotingRules) {
    LaunchArgs args;
    EXPECT_EQ(splitArguments(GetParam().input, args), GetParam().closed);
    EXPECT_EQ(args, GetParam().tokens);
}

// The table fixes these rules: a tab does not separate tokens, a quoted part joins the text before
// it but ends the token after it, a backslash does not escape, and "" gives an empty token. An
// open quote returns false and keeps only the tokens finished before it.
INSTANTIATE_TEST_SUITE_P(
    Table, Split,
    ::testing::Values(SplitCase{u"", {}, true}, SplitCase{u"   ", {}, true}, SplitCase{u"a  b", {u"a", u"b"}, true},
                      SplitCase{u"  a  ", {u"a"}, true}, SplitCase{u"a\tb", {u"a\tb"}, true},
                      SplitCase{u"\"a b\" c", {u"a b", u"c"}, true},
                      SplitCase{u"x\"a b\"y z", {u"xa b", u"y", u"z"}, true},
                      SplitCase{u"'it\"s'", {u"it\"s"}, true}, SplitCase{u"\"it's\"", {u"it's"}, true},
                      SplitCase{u"\"\"", {u""}, true}, SplitCase{u"C:\\dir\\ \"x\"", {u"C:\\dir\\", u"x"}, true},
                      SplitCase{u"\"C:\\Program Files\\app.exe\" -q", {u"C:\\Program Files\\app.exe", u"-q"}, true},
                      SplitCase{u"\"dir\\\" tail", {u"dir\\", u"tail"}, true},
                      SplitCase{u"O'Brien", {}, false}, SplitCase{u"ok \"abc", {u"ok"}, false},
                      SplitCase{u"a \"\" b", {u"a", u"", u"b"}, true},
                      SplitCase{u"\u00e9t\u00e9 \u4e2d", {u"\u00e9t\u00e9", u"\u4e2d"}, true}));

TEST(TokenizeNarrow, PlainAsciiComesBackByteForByte) {
    NarrowArgs args;
    tokenizeNarrow("-Xmx512m \"-Dname=a b\" -cp 'x;y'", args);
    EXPECT_EQ(args, (NarrowArgs{"-Xmx512m", "-Dname=a b", "-cp", "x;y"}));
}

TEST(TokenizeNarrowDeathTest, UnclosedQuoteShowsMessage1007AndExits) {
    clearConfigStoresForTest();
    // The message text for entry 1007 is stored first so that the exit output can be predicted.
    storeNarrowEntry(1007, "Unbalanced quote in {0}");
    setQuietMode();
    NarrowArgs args;
    // The death-test matcher is a regular expression, so the braces of the unfilled {0}
    // placeholder are escaped.
    EXPECT_EXIT(tokenizeNarrow("-Dx='oops", args), ::testing::ExitedWithCode(1), "Unbalanced quote in \\{0\\}");
}

}  // namespace
