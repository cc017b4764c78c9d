// Every KEY a configuration file or --set may name: catalogue keys by number or readable name, "wide.N", "file", the
// splash resource keys, and the keys that steer the builder itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pack {

// A readable name of a catalogue key.
struct KeyName {
    const char* name;
    int32_t key;
    const char* meaning;
};

// Every readable name, in the order the documentation lists them.
const std::vector<KeyName>& keyNames();
// Names that were replaced by clearer ones and still work.
const std::vector<KeyName>& formerKeyNames();

std::optional<int32_t> keyForName(const std::string& name);

// A key that steers the builder itself rather than fill a key of the launcher's tables.
struct BuilderKey {
    const char* name;
    const char* meaning;
};

// Every builder key, in the order the documentation lists them.
const std::vector<BuilderKey>& builderKeys();

bool isBuilderKey(const std::string& name);

enum class KeyTarget {
    Narrow,    // an entry of the 8-bit text table
    Wide,      // an entry of the UTF-16LE text table ("wide.N")
    File,      // an included file ("file")
    Resource,  // a splash resource file ("splash.bitmap", "splash.icon", "splash.image")
    Builder,   // a setting of the builder itself (see builderKeys()); not stored as a key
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

// A key number, a readable name, "wide.N", "file", a resource key or a builder key; nothing when the text is none of
// these.
std::optional<ConfigKey> parseConfigKey(const std::string& text);

}  // namespace pack
