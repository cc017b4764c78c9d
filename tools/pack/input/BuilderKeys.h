// Configuration keys that steer the builder itself rather than fill a key of the launcher's tables.
#pragma once

#include <string>
#include <vector>

namespace pack {

struct BuilderKey {
    const char* name;
    const char* meaning;
};

// Every builder key, in the order the documentation lists them.
const std::vector<BuilderKey>& builderKeys();

bool isBuilderKey(const std::string& name);

}  // namespace pack
