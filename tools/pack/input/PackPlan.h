// Everything that goes into one launcher data block, gathered before any output is written.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "codecs/ResourceList.h"

namespace pack {

struct PackPlan {
    std::map<int32_t, std::string> narrow;  // 8-bit text, byte for byte
    std::map<int32_t, std::string> wide;    // already UTF-16LE bytes
    std::vector<std::string> files;         // paths to read, in payload order
    ResourceFiles resources;                // splash resources to add to the launcher itself
    // Settings for the builder itself (code page, Windows resources), by name.
    std::map<std::string, std::string> builder;
    // Where each narrow key and builder setting was last given, as "FILE:LINE: KEY" or "--set KEY".
    std::map<int32_t, std::string> narrowOrigins;
    std::map<std::string, std::string> builderOrigins;
    // What the builder changed on its own, one line each, printed as notes.
    std::vector<std::string> notes;
};

}  // namespace pack
