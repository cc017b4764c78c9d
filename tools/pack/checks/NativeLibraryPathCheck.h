// The native library directories as the launcher's loader will split them: an empty or relative entry would make
// the loader and the VM search the directory the user starts from, so it never ships.
#pragma once

#include "input/PackPlan.h"

namespace pack {

// Throws PackError for the first empty or relative entry of native.library.path. Entries are split at ';' and, in a
// Linux launcher, also at ':' (outside a ${...} variable); an entry that begins with a variable is left to the
// launcher, which drops whatever is not absolute once it is expanded.
void checkNativeLibraryPath(const PackPlan& plan, bool windows);

}  // namespace pack
