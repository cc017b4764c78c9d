// Text as a JSON string, for the builder's JSON documents (--inspect --json, --list-keys --json).
#pragma once

#include <string>

namespace pack {

// `text` (UTF-8, kept as it is) in quotes, with quotes, backslashes and control characters escaped.
std::string json(const std::string& text);

}  // namespace pack
