// main.class looked up in the archives the launcher carries.
#pragma once

#include <string>
#include <vector>

#include "input/PackPlan.h"

namespace pack {

// With the runtime library, main.class must be in a bundled .jar or .zip of the application. When the class path
// holds only those (no classpath key, no -classpath directive in vm.options) a class found in none of them is an
// error naming the archives searched; otherwise, and when no archive of the application is bundled or one is no
// zip archive, a warning says that it could not be checked.
std::vector<std::string> checkMainClass(const PackPlan& plan);

}  // namespace pack
