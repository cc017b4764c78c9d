// The forms a KEY may take in the configuration file and in --set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pack {

enum class KeyTarget {
    Narrow,    // an entry of the 8-bit text table
    Wide,      // an entry of the UTF-16LE text table ("wide.N")
    File,      // an included file ("file")
    Resource,  // a splash resource file ("splash.bitmap", "splash.icon", "splash.image")
    Builder,   // a setting of the builder itself (see BuilderKeys.h); not stored as a key
};

enum ResourceKind : int32_t { kSplashBitmap, kSplashIcon, kSplashImage };

struct ConfigKey {
    KeyTarget target;
    int32_t number;         // unused for KeyTarget::File and Builder; for KeyTarget::Resource a ResourceKind
    std::string name = {};  // for KeyTarget::Builder
};

// A decimal int32 (optional '-', digits only); nothing on any other text or on overflow.
std::optional<int32_t> parseKeyNumber(const std::string& text);

// A key number, a readable name, "wide.N", "file" or a resource key; nothing when the text is none of these.
std::optional<ConfigKey> parseConfigKey(const std::string& text);

}  // namespace pack
