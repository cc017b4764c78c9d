// The JVM search as the launcher will walk it, checked against the version bounds.
#pragma once

#include <string>
#include <vector>

#include "input/PackPlan.h"

namespace pack {

// One warning for each configured search entry that the launcher's relaxed pass takes
// whatever its runtime's version (a B entry, or an A or R entry with a relative
// directory), when a version bound is set: a private runtime older than the bound then
// still runs the application, which fails on its class files instead of the launcher
// saying that no suitable Java was found.
std::vector<std::string> relaxedPassWarnings(const PackPlan& plan, bool windows);

}  // namespace pack
