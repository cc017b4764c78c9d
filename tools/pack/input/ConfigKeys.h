// Every KEY a configuration file or --set may name: the rows of the catalogue's key table by number, readable or
// former name, and "wide.N".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/ConfigKeyTable.h"

namespace pack {

// The row of a readable or former name; null for any other text.
const key_table::Row* rowForName(const std::string& name);
// The row of a stored key's number; null when no row names that number.
const key_table::Row* rowForNumber(int32_t number);

// The number of a stored key's readable or former name.
std::optional<int32_t> keyForName(const std::string& name);

bool isBuilderKey(const std::string& name);

enum class KeyTarget {
    Narrow,    // an entry of the 8-bit text table
    Wide,      // an entry of the UTF-16LE text table ("wide.N")
    File,      // an included file ("file")
    Resource,  // a splash resource file ("splash.bitmap", "splash.icon", "splash.image")
    Builder,   // a setting of the builder itself (a row of kind Builder); not stored as a key
};

enum ResourceKind : int32_t { kSplashBitmap, kSplashIcon, kSplashImage };

// What a KEY text names.
struct ConfigKey {
    KeyTarget target;
    int32_t number;         // unused for KeyTarget::File and Builder; for KeyTarget::Resource a ResourceKind
    std::string name = {};  // for KeyTarget::Builder
};

// A decimal int32 (optional '-', digits only); nothing on any other text or on overflow.
std::optional<int32_t> parseKeyNumber(const std::string& text);

// A key number, a readable or former name, "wide.N", "file", a resource key or a builder key; nothing when the text
// is none of these.
std::optional<ConfigKey> parseConfigKey(const std::string& text);

}  // namespace pack
