// zelto-pack --inspect: what a packed launcher holds, as text for people or JSON for build scripts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "resources/ResourceList.h"

namespace pack {

struct IncludedFile {
    std::string name;  // empty when key 2003 names fewer files than there are records
    int64_t size;
};

struct LauncherContents {
    bool pe = false;
    bool gui = false;                       // PE only
    int64_t templateSize = 0;               // where the block starts
    int codePage = 0;                       // the narrow texts were decoded from it (0: kept as stored, Linux)
    uint64_t signedAt = 0;                  // PE only: where the signature's certificate table starts (0: not signed)
    std::map<int32_t, std::string> narrow;  // UTF-8
    std::map<int32_t, std::string> wide;    // UTF-8
    std::vector<IncludedFile> files;
    ResourceList resources;
};

// Reads the launcher at `path`; narrow texts of a PE launcher are decoded from `codePage`. Throws PackError when
// the file has no block or a damaged one.
LauncherContents inspectLauncher(const std::string& path, int codePage);

std::string inspectText(const LauncherContents& contents);
// One JSON object; the shape is described in docs/builder.md.
std::string inspectJson(const LauncherContents& contents);

}  // namespace pack
