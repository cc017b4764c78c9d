// The version information resource Explorer shows on a launcher's Details tab.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "codecs/ResourceList.h"

namespace pack {

constexpr uint16_t kEnglishUs = 0x0409;

// "1.2" as the four 16-bit parts 1, 2, 0, 0 packed as the two 32-bit halves (most significant first).
uint64_t packedVersion(const std::string& text);

// The VS_VERSIONINFO resource 1: the fixed part with both versions and the string table "040904B0" holding
// `strings` (version information name to UTF-8 value; empty values are left out), translation 0x0409/1200.
Resource versionResource(const std::string& fileVersion, const std::string& productVersion,
                         const std::map<std::string, std::string>& strings);

// What a version resource holds, read back.
struct VersionInfo {
    std::string fileVersion, productVersion;                   // "a.b.c.d" from the fixed part
    std::vector<std::pair<std::string, std::string>> strings;  // in stored order, UTF-8
};

// Throws PackError when `data` is not a version resource.
VersionInfo readVersionResource(const std::string& data);

}  // namespace pack
