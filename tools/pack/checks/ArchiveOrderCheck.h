// Bundled archives that hold the same class or resource, when the launcher would search them in another order
// than the one they were given in.
#pragma once

#include <string>
#include <vector>

#include "input/PackPlan.h"

namespace pack {

// Without files.ordered = 1 the launcher puts the bundled .jar files, then the .zip files, on the class path sorted
// by name (as a Windows launcher's folder lists them: letter case ignored). For every two archives of which one
// would then come before the other although it was given after it, and that hold the same class or resource, one
// warning names both, the first such name and how many more there are. A name every archive has (the manifest,
// signatures, licence texts, module-info.class) does not count. Nothing is checked when files.ordered = 1 or when
// files.names was given (the names then need not be the files').
std::vector<std::string> archiveOrderWarnings(const PackPlan& plan, bool windows);

}  // namespace pack
