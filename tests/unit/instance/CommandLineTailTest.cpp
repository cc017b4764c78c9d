/*
 * Tests the pieces that pass a command line to a running instance. These cut the program off a raw
 * line, rejoin arguments with quoting that the tokenizer reads back, choose the hand-over file's
 * first line, and pick which arguments to pass. The file is checked by decoding its bytes as
 * little-endian UTF-16 units. Its text is the first line, the directory line, a mark line,
 * length-prefixed argument and directory records, and a closing "end" line.
 */
#include <gtest/gtest.h>

#include "instance/CommandLineTail.h"
#include "instance/HandOverFile.h"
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

// The round trip checks that splitting the joined tail gives back every argument except the first,
// which is the program.
TEST_P(JoinedArgumentTail, QuotesSoThatTheTokenizerGivesEachArgumentBack) {
    std::u16string tail, unwritable;
    ASSERT_TRUE(joinArgumentTail(GetParam().arguments, tail, unwritable));
    EXPECT_EQ(tail, GetParam().tail);
    LaunchArgs split;
    ASSERT_TRUE(splitArguments(tail, split));
    std::vector<std::u16string> given(GetParam().arguments);
    // An empty argument list has no program to drop, so the erase is skipped.
    if (!given.empty()) given.erase(given.begin());
    EXPECT_EQ(split, given);
}

// Blanks and empty arguments get double quotes, and arguments holding a double quote get single
// quotes. A tab or a trailing backslash is left bare, because the splitter neither separates at a
// tab nor escapes with a backslash.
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
    // An argument holding both quote kinds makes the join fail, and unwritable receives that
    // argument.
    EXPECT_FALSE(joinArgumentTail({u"app", u"fine", u"it's \"x\"", u"later"}, tail, unwritable));
    EXPECT_EQ(unwritable, u"it's \"x\"");
}

// The file's text, read back unit by unit.
std::u16string units(const std::string& bytes) {
    std::u16string text;
    // Each unit takes two bytes with the low byte first. An odd trailing byte is ignored because
    // the loop needs i + 1 < size.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text +=
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return text;
}

TEST(HandOverFileBytes, AreLittleEndianUnitsWithoutTerminator) {
    std::string bytes = handOverFileBytes(u"\u00e9\U0001D11E", {u"\u00e9\U0001D11E"}, u"");
    // The first eight bytes are the first line: é as one unit, the other character as a surrogate
    // pair, then the line feed, each unit low byte first.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\xE9\0\x34\xD8\x1E\xDD\n\0", 8));
    EXPECT_EQ(bytes.size() % 2, 0u);
    // The file ends with "end" and a line feed and no terminating NUL unit, which keeps the byte
    // count even.
    EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("e\0n\0d\0\n\0", 8));
}

struct FileCase {
    const char16_t* firstLine;
    std::vector<std::u16string> arguments;
    const char16_t* directory;
    const char16_t* text;
};

class HandOverFileText : public ::testing::TestWithParam<FileCase> {};

// The first line stays the tail and the second the directory, so a reader of the first line alone is
// unaffected; the records after the mark carry every text exactly, also what cannot stand on a line.
TEST_P(HandOverFileText, HoldsTheLinesThenTheExactRecords) {
    const FileCase& c = GetParam();
    EXPECT_EQ(units(handOverFileBytes(c.firstLine, c.arguments, c.directory)), c.text);
}

// Each record is a letter ('a' for an argument, 'd' for the directory), the text's length in
// UTF-16 units, a colon and the text. For example, "/h" plus a surrogate pair gives d4. A line
// feed or carriage return blanks the first two lines but stays exact in its record.
INSTANTIATE_TEST_SUITE_P(
    Table, HandOverFileText,
    ::testing::Values(
        FileCase{u"", {}, u"", u"\n\nZELTO-EXACT/1\nend\n"},
        FileCase{u"\"a b\" \u00e9",
                 {u"a b", u"\u00e9"},
                 u"/h\U0001D11E",
                 u"\"a b\" \u00e9\n/h\U0001D11E\nZELTO-EXACT/1\na3:a b\na1:\u00e9\nd4:/h\U0001D11E\nend\n"},
        FileCase{u"",
                 {u"line1\nline2", u"other", u"third arg"},
                 u"C:\\w d",
                 u"\nC:\\w d\nZELTO-EXACT/1\na11:line1\nline2\na5:other\na9:third arg\nd6:C:\\w d\nend\n"},
        // A directory whose name holds a line feed cannot rewrite the first lines.
        FileCase{
            u"notes", {u"notes"}, u"/tmp/two\nlines", u"notes\n\nZELTO-EXACT/1\na5:notes\nd14:/tmp/two\nlines\nend\n"},
        FileCase{u"a\rb", {u"a\rb", u""}, u"", u"\n\nZELTO-EXACT/1\na3:a\rb\na0:\nend\n"}));

struct FirstLineCase {
    const char16_t* tail;
    std::vector<std::u16string> arguments;
    const char16_t* line;
};

class FirstLine : public ::testing::TestWithParam<FirstLineCase> {};

// The tail is kept as it stands only when it splits into exactly the arguments. Otherwise they are
// joined again. The line is left empty when an argument holds a line feed or carriage return, or
// holds both quote kinds.
TEST_P(FirstLine, IsTheTailWhenItSplitsIntoExactlyTheArguments) {
    EXPECT_EQ(firstLineFor(GetParam().tail, GetParam().arguments), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstLine,
    ::testing::Values(FirstLineCase{u"\"a b\"  -x  ", {u"a b", u"-x"}, u"\"a b\"  -x  "}, FirstLineCase{u"", {}, u""},
                      // A withheld switch is not among the arguments: they are written anew.
                      FirstLineCase{u"-J-Xmx64m doc.txt", {u"doc.txt"}, u"doc.txt"},
                      FirstLineCase{u"one", {u"x", u"one"}, u"x one"},  // text glued to the program's quote
                      FirstLineCase{u"\"line1\nline2\" other", {u"line1\nline2", u"other"}, u""},
                      FirstLineCase{u"", {u"fine", u"it's \"x\""}, u""}, FirstLineCase{u"a\rb", {u"a\rb"}, u""},
                      FirstLineCase{u"'say \"hi\"' \"it's\"", {u"say \"hi\"", u"it's"}, u"'say \"hi\"' \"it's\""}));

TEST(HandOverArguments, AreMainsArgumentsFromTheCommandLine) {
    // Given true, arguments starting with "-J" are withheld, while "-j" and the empty argument are
    // kept. Given false, only the program name is dropped.
    std::vector<std::u16string> launch{u"app", u"-J-Xmx64m", u"doc.txt", u"-Jx", u"-j", u""};
    EXPECT_EQ(handOverArguments(launch, true), (std::vector<std::u16string>{u"doc.txt", u"-j", u""}));
    EXPECT_EQ(handOverArguments(launch, false),
              (std::vector<std::u16string>{u"-J-Xmx64m", u"doc.txt", u"-Jx", u"-j", u""}));
    EXPECT_TRUE(handOverArguments({}, true).empty());
}

}  // namespace
