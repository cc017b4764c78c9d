// An ICO file as Windows keeps icons in an executable: one RT_ICON per image and an RT_GROUP_ICON directory.
#pragma once

#include <cstdint>
#include <string>

#include "codecs/ResourceList.h"

namespace pack {

// The icon group named `groupName` and its images numbered from `firstId`. Throws PackError naming `path` on a
// broken file.
ResourceList iconResources(const std::string& file, const std::u16string& groupName, uint32_t firstId,
                           const std::string& path);

}  // namespace pack
