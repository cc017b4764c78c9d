// The class path (key 121) checked for the mistakes users make with large applications.
#pragma once

#include <string>
#include <vector>

#include "input/PackPlan.h"

namespace pack {

// Throws PackError for an entry without a mode character ("Alib/app.jar") or with a '*' (the folder form is S).
// Returns warnings for a separator the target system does not have: '\' for a Linux template, '/' for Windows.
std::vector<std::string> checkClassPath(const PackPlan& plan, bool windows);

}  // namespace pack
