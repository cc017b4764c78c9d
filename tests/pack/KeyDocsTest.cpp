// The README's and the builder guide's key lists are the key table's, row for row: a key added, renamed or given
// another form without its documentation fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/ConfigKeyTable.h"

namespace {

using key_table::Kind;
using key_table::Row;

// Reads the whole file at `path`; a failed open is recorded as a test failure but still returns an
// empty string, which tableRows then reports as a missing heading.
std::string readDoc(const char* path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The rows of the first table with `header` after the line `heading`, without the header and its rule.
std::vector<std::string> tableRows(const std::string& doc, const std::string& heading, const std::string& header) {
    std::vector<std::string> rows;
    // Both searches wrap the text in newlines, so heading and header must each be a whole line,
    // and the header is only searched for after the heading.
    size_t at = doc.find("\n" + heading + "\n");
    // A failure returns one marker row instead of stopping, so EXPECT_EQ prints which heading or
    // table is missing.
    if (at == std::string::npos) return {"(no heading " + heading + ")"};
    at = doc.find("\n" + header + "\n", at);
    if (at == std::string::npos) return {"(no table " + header + " after " + heading + ")"};
    // `at` is the newline before the header; the inner find ends the header line, the outer one
    // ends the rule, and one more step lands on the first row. For "\n| a |\n|---|\n| x |\n" with
    // `at` 0, the result is the index of "| x |".
    at = doc.find('\n', doc.find('\n', at + 1) + 1) + 1;  // past the header and the rule
    // Rows run until the first line that does not open with '|', such as a blank line after the
    // table.
    while (at < doc.size() && doc[at] == '|') {
        size_t end = doc.find('\n', at);
        rows.push_back(doc.substr(at, end - at));
        // A last row without a trailing newline ends the loop at the end of the text instead of
        // searching from npos.
        at = end == std::string::npos ? doc.size() : end + 1;
    }
    return rows;
}

std::string code(const char* text) { return std::string("`") + text + "`"; }

TEST(KeyDocs, ReadmeKeyTableIsTheTable) {
    std::vector<std::string> expected;
    // Only stored keys appear in this table, in the key table's order, each as name in backticks,
    // number, the form's name and the meaning.
    for (const Row& row : key_table::kRows)
        if (row.kind == Kind::Stored)
            expected.push_back("| " + code(row.name) + " | " + std::to_string(row.number) + " | " +
                               key_table::formText(row.form).name + " | " + row.meaning + " |");
    EXPECT_EQ(tableRows(readDoc(ZELTO_BUILDER_DOC), "## Configuration keys", "| name | key | value | meaning |"),
              expected);
}

TEST(KeyDocs, ReadmeFormerNamesAreTheTable) {
    std::vector<std::string> expected;
    for (const Row& row : key_table::kRows)
        if (row.former) expected.push_back("| " + code(row.former) + " | " + code(row.name) + " |");
    EXPECT_EQ(tableRows(readDoc(ZELTO_BUILDER_DOC), "## Configuration keys", "| former name | now |"), expected);
}

TEST(KeyDocs, ReadmeBuilderKeyTableIsTheTable) {
    std::vector<std::string> expected;
    for (const Row& row : key_table::kRows)
        if (row.kind == Kind::Builder) expected.push_back("| " + code(row.name) + " | " + row.meaning + " |");
    EXPECT_EQ(tableRows(readDoc(ZELTO_BUILDER_DOC), "### Windows resources", "| builder key | meaning |"), expected);
}

TEST(KeyDocs, ReadmeSplashTableNamesEachResourceKey) {
    std::string doc = readDoc(ZELTO_BUILDER_DOC);
    for (const Row& row : key_table::kRows) {
        // Resource keys are only searched for anywhere in the text: the first cell and the order
        // of the rows are not checked.
        if (row.kind != Kind::Resource) continue;
        std::string cells = " | " + code(row.name) + " | " + row.meaning + " |\n";
        EXPECT_NE(doc.find(cells), std::string::npos) << "missing:" << cells;
    }
}

// Stored keys of a form by number, runs of three or more as a range, then the builder keys of that form by name.
std::string keysOfForm(key_table::Form form) {
    std::vector<int32_t> numbers;
    std::vector<std::string> names;
    for (const Row& row : key_table::kRows) {
        if (row.form != form) continue;
        if (row.kind == Kind::Stored) numbers.push_back(row.number);
        if (row.kind == Kind::Builder) names.push_back(code(row.name));
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> parts;
    // For the numbers 101, 102, 103, 105, 106 this yields "101-103", "105", "106": a run of two
    // stays as separate numbers, only three or more become a range.
    for (size_t first = 0; first < numbers.size();) {
        size_t last = first;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
        if (last - first >= 2) {
            parts.push_back(std::to_string(numbers[first]) + "-" + std::to_string(numbers[last]));
        } else {
            for (size_t i = first; i <= last; ++i) parts.push_back(std::to_string(numbers[i]));
        }
        first = last + 1;
    }
    // Builder keys follow the numbers in key table order, unsorted, and every part is joined by ",
    // ".
    parts.insert(parts.end(), names.begin(), names.end());
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

TEST(KeyDocs, GuideCheckedValuesAreTheTablesForms) {
    std::vector<std::string> expected;
    // Index i is cast to Form, so kForms must be ordered like the Form values; index 0 is skipped.
    for (size_t i = 1; i < std::size(key_table::kForms); ++i) {  // every form but free text
        const key_table::FormText& form = key_table::kForms[i];
        expected.push_back("| " + code(form.name) + " | " + keysOfForm(static_cast<key_table::Form>(i)) + " | " +
                           form.expected + " |");
    }
    EXPECT_EQ(tableRows(readDoc(ZELTO_BUILDER_GUIDE), "### Checked values", "| value | keys | expected |"), expected);
}

}  // namespace
