// The names included files are stored under: each becomes a file name in the launcher's temporary directory at run
// time, so a name must stay inside that directory and mean the same file on the target system.
#pragma once

#include "input/PackPlan.h"

namespace pack {

// Throws PackError naming the first unusable or repeated name of key 2003 (derived or explicit). `windows` adds the
// Windows rules: no device names, no trailing dot or blank, and names that differ only in case are the same.
void checkIncludedNames(const PackPlan& plan, bool windows);

}  // namespace pack
