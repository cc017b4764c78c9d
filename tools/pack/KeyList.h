// zelto-pack --list-keys: the catalogue's key table, as text for people or JSON for build tools (the Maven plugin
// reads the JSON to know which keys name files and which serve Windows only).
#pragma once

#include <string>

namespace pack {

// The JSON document's shape version; a reader refuses a higher one it does not know.
constexpr int kKeyListFormat = 1;

// One aligned line per key, then what the value forms mean.
std::string keyListText();
// One JSON object: {"format": 1, "keys": [...], "forms": [...]}; the shape is described in docs/builder.md.
std::string keyListJson();

}  // namespace pack
