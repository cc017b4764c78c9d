/*
 * Renders the catalogue's key table for --list-keys, as aligned text for people or as JSON for
 * scripts. Both forms walk key_table::kRows and key_table::kForms in table order. A row's kind,
 * platform and form become names by indexing the catalogue's name arrays, so each of those enum
 * values needs a matching entry there.
 */
#include "KeyList.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "JsonText.h"
#include "catalogue/ConfigKeyTable.h"

namespace pack {

namespace {

using key_table::Row;

std::string numberText(const Row& row) {
    // Only stored keys have a number; the others show '-' here and null in the JSON.
    return row.kind == key_table::Kind::Stored ? std::to_string(row.number) : "-";
}

const char* kindName(const Row& row) { return key_table::kKindNames[static_cast<int>(row.kind)]; }
const char* platformName(const Row& row) { return key_table::kPlatformNames[static_cast<int>(row.platform)]; }
const char* formName(const Row& row) { return key_table::formText(row.form).name; }

// The columns of one row of the text list, the meaning last.
std::vector<std::string> columns(const Row& row) {
    // The meaning comes last because alignedLines pads every column except the final one.
    return {row.name,
            numberText(row),
            formName(row),
            platformName(row),
            row.readsFile ? "yes" : "no",
            row.former ? row.former : "-",
            row.meaning};
}

std::string alignedLines(const std::vector<std::vector<std::string>>& lines) {
    // Needs at least one line, and every line must have the same number of columns; the last
    // column's width is never measured.
    std::vector<size_t> widths(lines.front().size() - 1, 0);
    for (const auto& line : lines)
        for (size_t i = 0; i < widths.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
    std::string out;
    for (const auto& line : lines) {
        // Pads each cell to two spaces past its column's widest cell: with a width of 6, 'name'
        // gets 4 spaces after it.
        for (size_t i = 0; i < widths.size(); ++i) out += line[i] + std::string(widths[i] - line[i].size() + 2, ' ');
        out += line.back() + "\n";
    }
    return out;
}

}  // namespace

std::string keyListText() {
    std::vector<std::vector<std::string>> lines = {
        {"name", "number", "value", "platform", "reads file", "former name", "meaning"}};
    for (const Row& row : key_table::kRows) lines.push_back(columns(row));
    std::string out = alignedLines(lines);
    out += "\nA key number (any 32-bit integer) names a stored key too, and wide.N an entry of the wide table.\n";
    out += "A key that reads a file takes a relative path relative to the configuration file.\n";
    out += "\nvalue forms (an empty value is always accepted):\n";
    std::vector<std::vector<std::string>> forms;
    for (const key_table::FormText& form : key_table::kForms)
        forms.push_back({std::string("  ") + form.name, form.expected});
    return out + alignedLines(forms);
}

std::string keyListJson() {
    std::ostringstream out;
    out << "{\"format\": " << kKeyListFormat << ", \"keys\": [";
    const char* separator = "\n";
    for (const Row& row : key_table::kRows) {
        // former is written as an array of zero or one names, so a row with no former name gives
        // [].
        out << separator << "  {\"name\": " << json(row.name) << ", \"kind\": " << json(kindName(row))
            << ", \"number\": " << (row.kind == key_table::Kind::Stored ? std::to_string(row.number) : "null")
            << ", \"former\": [" << (row.former ? json(row.former) : "") << "], \"value\": " << json(formName(row))
            << ", \"platform\": " << json(platformName(row))
            << ", \"readsFile\": " << (row.readsFile ? "true" : "false") << ", \"meaning\": " << json(row.meaning)
            << "}";
        separator = ",\n";
    }
    out << "\n], \"forms\": [";
    separator = "\n";
    for (const key_table::FormText& form : key_table::kForms) {
        out << separator << "  {\"name\": " << json(form.name) << ", \"expected\": " << json(form.expected) << "}";
        separator = ",\n";
    }
    out << "\n]}\n";
    return out.str();
}

}  // namespace pack
