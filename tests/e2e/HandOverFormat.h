// The hand-over file as the launcher writes it, for tests that play the running
// instance: the first line, the directory line, then the exact records.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// UTF-16 little-endian bytes of UTF-8 text.
std::string utf16le(const std::string& utf8);

// The whole file: `firstLine` and `directory` (UTF-8) as its two lines, then each
// argument and the directory (when not empty) as a record, and the end mark.
std::string handOverFileBytes(const std::string& firstLine, const std::vector<std::string>& arguments,
                              const std::string& directory);

}  // namespace e2e
