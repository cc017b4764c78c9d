// The resource directory of a PE file (the content of its .rsrc section): written from a ResourceList and read back
// into one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "codecs/ResourceList.h"

namespace pack {

// The section content for `resources` when the section starts at `sectionRva`: the three directory levels (type,
// name, language), the data entries, the name strings and the data.
std::string writeResourceDirectory(const ResourceList& resources, uint32_t sectionRva);

// Gives the file offset of `size` bytes at `rva`; throws PackError when they are not in the file.
using RvaToOffset = std::function<uint64_t(uint64_t rva, uint64_t size)>;

// Every resource below the directory at `directoryRva`. Throws PackError on a directory that points outside the file
// or loops.
ResourceList readResourceDirectory(const std::string& image, uint32_t directoryRva, const RvaToOffset& toOffset);

}  // namespace pack
