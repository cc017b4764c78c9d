/*
 * Tests splitArguments against a shared table file read at run time, then tests tokenizeNarrow on
 * plain ASCII and on an unclosed quote, where it exits. Each table case is an in: line followed by
 * one out: line per expected token and an optional closed: line. caseText turns every value into
 * UTF-16, expanding <U+XXXX> escapes, so non-ASCII characters and surrogate pairs can be written
 * in a plain text file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/ConfigStore.h"
#include "report/Messages.h"
#include "text/Tokenizer.h"

namespace {

// One case of the shared table in tests/data/tokenizer-cases.txt.
struct SplitCase {
    std::u16string input;
    std::vector<std::u16string> tokens;
    // True unless the case has a closed: line whose value is anything but yes.
    bool closed = true;
    // The table line of the case's in: entry, shown in the trace when the case fails.
    int line = 0;
};

// Code points from U+10000 up become a surrogate pair. For example, U+1F600 minus 0x10000 is
// 0xF600, which gives a high unit of 0xD83D (0xD800 + 0x3D) and a low unit of 0xDE00 (0xDC00 +
// 0x200).
void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

// UTF-8 text with <U+XXXX> escapes to UTF-16.
std::u16string caseText(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "<U+") == 0) {
            size_t close = text.find('>', i);
            appendUtf16(out, static_cast<char32_t>(std::stoul(text.substr(i + 3, close - i - 3), nullptr, 16)));
            i = close + 1;
            continue;
        }
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes, and its payload mask is 0x3F
        // shifted right by that count. For example, 0xC3 with one extra byte keeps 0x03, and the
        // following 0xA9 then makes 0xE9.
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        appendUtf16(out, c);
        i += 1 + extra;
    }
    return out;
}

std::string valueAfter(const std::string& line, size_t prefix) {
    std::string value = line.substr(prefix);
    // Drops one space after the prefix and a trailing carriage return, so files with CRLF endings
    // read the same; any other spaces stay in the value.
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return value;
}

std::vector<SplitCase> tableCases() {
    // The path comes from the ZELTO_TOKENIZER_TABLE macro. An unreadable file yields no cases,
    // which the test reports as a failure.
    std::ifstream file(ZELTO_TOKENIZER_TABLE, std::ios::binary);
    std::vector<SplitCase> cases;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.rfind("in:", 0) == 0) {
            cases.push_back({caseText(valueAfter(line, 3)), {}, true, number});
        } else if (line.rfind("out:", 0) == 0 && !cases.empty()) {
            cases.back().tokens.push_back(caseText(valueAfter(line, 4)));
        } else if (line.rfind("closed:", 0) == 0 && !cases.empty()) {
            cases.back().closed = valueAfter(line, 7) == "yes";
        }
    }
    return cases;
}

TEST(Split, FollowsTheSharedTableOfQuotingRules) {
    std::vector<SplitCase> cases = tableCases();
    ASSERT_FALSE(cases.empty()) << "cannot read " << ZELTO_TOKENIZER_TABLE;
    for (const SplitCase& c : cases) {
        SCOPED_TRACE("table line " + std::to_string(c.line));
        LaunchArgs args;
        // The return value tells whether every quote was closed. The tokens are compared even for
        // unclosed input.
        EXPECT_EQ(splitArguments(c.input, args), c.closed);
        EXPECT_EQ(args, c.tokens);
    }
}

TEST(TokenizeNarrow, PlainAsciiComesBackByteForByte) {
    NarrowArgs args;
    tokenizeNarrow("-Xmx512m \"-Dname=a b\" -cp 'x;y'", args);
    EXPECT_EQ(args, (NarrowArgs{"-Xmx512m", "-Dname=a b", "-cp", "x;y"}));
}

// This is a death test because an unclosed quote ends the process. Message 1007 is stored and
// quiet mode set first. The braces are escaped because the expected output is a regular
// expression, and the placeholder is printed unfilled.
TEST(TokenizeNarrowDeathTest, UnclosedQuoteShowsMessage1007AndExits) {
    storeNarrowEntry(1007, "Unbalanced quote in {0}");
    setQuietMode();
    NarrowArgs args;
    EXPECT_EXIT(tokenizeNarrow("-Dx='oops", args), ::testing::ExitedWithCode(1), "Unbalanced quote in \\{0\\}");
}

}  // namespace
