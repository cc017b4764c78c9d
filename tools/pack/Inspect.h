// zelto-pack --inspect: what a packed launcher holds, as text for people or JSON for build scripts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "codecs/ResourceList.h"

namespace pack {

struct IncludedFile {
    std::string name;  // empty when key 2003 names fewer files than there are records
    int64_t size;
    std::string sha256;  // of the content as extracted, when the payload was read
};

struct LauncherContents {
    bool pe = false;
    bool gui = false;                       // PE only
    int64_t templateSize = 0;               // the template's own bytes, before the resources the builder wrote
    int64_t blockOffset = 0;                // where the block starts: the template and the added resources before it
    int codePage = 0;                       // the narrow texts were decoded from it (0: kept as stored, Linux)
    uint64_t signedAt = 0;                  // PE only: where the signature's certificate table starts (0: not signed)
    std::map<int32_t, std::string> narrow;  // UTF-8
    std::map<int32_t, std::string> wide;    // UTF-8
    std::vector<IncludedFile> files;
    ResourceList resources;
    bool payloadRead = false;  // the included files were read through for their digests
};

// Reads the launcher at `path`: its headers, resources and the block's tables; the included files' bytes only with
// `readPayload` (then each one's SHA-256). Narrow texts of a PE launcher are decoded from `codePage`. Throws
// PackError when the file has no block or a damaged one.
LauncherContents inspectLauncher(const std::string& path, int codePage, bool readPayload = false);

std::string inspectText(const LauncherContents& contents);
// One JSON object; the shape is described in docs/builder.md.
std::string inspectJson(const LauncherContents& contents);

}  // namespace pack
