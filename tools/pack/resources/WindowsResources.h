// The resources that make a Windows launcher look like a Windows program: its own icon, version information and a
// manifest.
#pragma once

#include <string>

#include "input/PackPlan.h"

namespace pack {

// The manifest (the user's own or the written one) and, when any version.* key is given, the version information.
// `outputName` is the default original file name.
ResourceList windowsResources(const PackPlan& plan, const std::string& outputName);

// An ICO file as icon group 1 (the one Explorer, the taskbar and Alt+Tab show) with images numbered from `firstId`.
ResourceList appIconResources(const std::string& path, uint32_t firstId);

}  // namespace pack
