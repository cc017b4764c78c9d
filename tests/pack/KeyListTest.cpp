// zelto-pack --list-keys: the key table as aligned text and as JSON, and its place on the command line.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "KeyList.h"
#include "PackProcess.h"
#include "PackTestFiles.h"
#include "catalogue/ConfigKeyTable.h"

namespace {

// The line of `text` that begins with `name` and two blanks, cut at runs of two or more blanks.
std::vector<std::string> columnsOf(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + "  ", 0) != 0) continue;
        std::vector<std::string> columns;
        std::regex gap(" {2,}");
        // Submatch index -1 selects the text between matches, so the cells come out without the
        // gaps.
        for (std::sregex_token_iterator it(line.begin(), line.end(), gap, -1), end; it != end; ++it)
            columns.push_back(*it);
        return columns;
    }
    return {};
}

using Columns = std::vector<std::string>;

TEST(KeyList, TextHasOneAlignedRowPerKeyWithItsColumns) {
    std::string text = pack::keyListText();
    // The first case matches the header line itself, since it begins with "name" and two blanks.
    const Columns cases[] = {
        {"name", "number", "value", "platform", "reads file", "former name", "meaning"},
        {"redirect.stdout.enabled", "102", "switch", "any", "no", "main.path1.enabled",
         "send standard output to the file of key 103"},
        {"splash.status.color", "10114", "colour", "any", "no", "-", "splash status colour \"r,g,b\""},
        {"java.version.min", "126", "version", "any", "no", "-", "minimum Java version"},
        {"manifest.file", "-", "text", "windows", "yes", "-",
         "a manifest of your own, copied as it is instead of the written one"},
        {"codepage", "-", "codepage", "windows", "no", "-",
         "Windows code page of the 8-bit texts of a Windows launcher (default 1252)"},
        {"file", "-", "text", "any", "yes", "-", "a file to include; it is extracted at start-up"},
    };
    for (const Columns& expected : cases) EXPECT_EQ(columnsOf(text, expected[0]), expected) << expected[0];
    // The header and one line per row, each with its number column where the header's is.
    size_t column = text.find("number");
    std::istringstream lines(text);
    std::string line;
    // Using <= reads the header plus one line per key table row, and each must have a non-blank
    // character at `column` directly after a blank.
    for (size_t row = 0; row <= std::size(key_table::kRows); ++row) {
        ASSERT_TRUE(std::getline(lines, line));
        ASSERT_GT(line.size(), column) << line;
        EXPECT_TRUE(line[column - 1] == ' ' && line[column] != ' ') << line;
    }
    // After the last row getline must still succeed with an empty line, so a blank line follows
    // the rows.
    EXPECT_EQ(std::getline(lines, line) && line.empty(), true) << "after the rows: " << line;
}

TEST(KeyList, JsonHasOneObjectPerKeyWithItsColumns) {
    std::string json = pack::keyListJson();
    // rfind at position 0 tests the prefix; only the first 40 characters are printed on failure.
    EXPECT_EQ(json.rfind("{\"format\": 1, \"keys\": [\n", 0), 0u) << json.substr(0, 40);
    const char* const lines[] = {
        R"j(  {"name": "redirect.stdout.enabled", "kind": "key", "number": 102, "former": ["main.path1.enabled"], )j"
        R"j("value": "switch", "platform": "any", "readsFile": false, )j"
        R"j("meaning": "send standard output to the file of key 103"},)j",
        R"j(  {"name": "switches.quiet", "kind": "key", "number": 154, "former": [], "value": "switch", )j"
        R"j("platform": "any", "readsFile": false, "meaning": "accept \"-q\"/\"-c\"/\"-console\""},)j",
        R"j(  {"name": "app.icon", "kind": "builder", "number": null, "former": [], "value": "text", )j"
        R"j("platform": "windows", "readsFile": true, "meaning": "ICO file: the launcher's own icon (icon group 1)"},)j",
        R"j(  {"name": "splash.bitmap", "kind": "resource", "number": null, "former": [], "value": "text", )j"
        R"j("platform": "any", "readsFile": true, )j"
        R"j("meaning": "bitmap 10000, the native window's picture (a BMP file)"},)j",
        R"j(  {"name": "file", "kind": "file", "number": null, "former": [], "value": "text", "platform": "any", )j"
        R"j("readsFile": true, "meaning": "a file to include; it is extracted at start-up"})j",
        R"j(  {"name": "classpath", "expected": "';'-separated entries: a type letter A, D, E or S, a mode )j"
        R"j(character and a value"},)j",
    };
    // Each expected line is wrapped in newlines, so it must match a whole output line, including
    // its trailing comma or the lack of one.
    for (const char* line : lines) EXPECT_NE(json.find(std::string("\n") + line + "\n"), std::string::npos) << line;
    size_t objects = 0;
    // Moving `at` one past each hit lets the next find start after it; each object line begins
    // with two blanks and a "name" member.
    for (size_t at = 0; (at = json.find("\n  {\"name\": ", at)) != std::string::npos; ++at) ++objects;
    // Key rows and forms each give one such object, so the count is the sizes of both tables
    // together.
    EXPECT_EQ(objects, std::size(key_table::kRows) + std::size(key_table::kForms));
    EXPECT_EQ(json.substr(json.size() - 4), "\n]}\n");
}

TEST(KeyList, OptionPrintsTheListAndTakesOnlyJson) {
    pack_test::TempDir dir;
    std::string where = dir.path().string();
    // Passing true leaves out "--no-runtime", so --list-keys is the first argument the packer
    // sees.
    EXPECT_EQ(pack_test::runPackProcess({"--list-keys"}, where, true).exitCode, 0);
    EXPECT_EQ(pack_test::runPackProcess({"--list-keys", "--json"}, where, true).exitCode, 0);
    pack_test::ProcessResult mixed = pack_test::runPackProcess({"--list-keys", "--inspect", "x"}, where, true);
    // Combining --list-keys with anything but --json is a command-line error with exit code 2, and
    // the message is the whole standard error.
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_EQ(mixed.standardError, "zelto-pack: --list-keys takes no other option than --json\n");
}

}  // namespace
