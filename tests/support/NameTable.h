// The shared table of included-file names (tests/data/included-names.txt) that
// the builder's and the launcher's tests both run.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

struct NameRow {
    std::string name;
    bool linuxAccepts;
    bool windowsAccepts;
};

inline std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 't') {
            out += '\t';
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Every row of the table; empty when the file cannot be read.
inline std::vector<NameRow> readNameTable(const std::string& path) {
    std::vector<NameRow> rows;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t first = line.find(' ');
        size_t second = line.find(' ', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        rows.push_back({unescaped(line.substr(second + 1)), line.compare(0, first, "accept") == 0,
                        line.compare(first + 1, second - first - 1, "accept") == 0});
    }
    return rows;
}

}  // namespace test_support
