// Readable names for catalogue keys, so configuration files need not spell key numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pack {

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

}  // namespace pack
