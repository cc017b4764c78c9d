// Everything that goes into one launcher data block, gathered before any output is written.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ResourceList.h"

namespace pack {

struct PackPlan {
    std::map<int32_t, std::string> narrow;  // 8-bit text, byte for byte
    std::map<int32_t, std::string> wide;    // already UTF-16LE bytes
    std::vector<std::string> files;         // paths to read, in payload order
    ResourceFiles resources;                // splash resources to add to the launcher itself
};

}  // namespace pack
