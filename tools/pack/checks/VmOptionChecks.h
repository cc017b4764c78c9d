// The configured VM options (key 123) as the VM will read them: launcher-only forms that take a separate value are
// joined into the form the VM reads, class-path options are refused, options no VM reads are warned about.
#pragma once

#include <string>
#include <vector>

#include "input/PackPlan.h"

namespace pack {

// Rewrites key 123 where a form is joined (one note each), throws PackError for a class-path option or an unclosed
// quote, and returns one warning per option the VM would ignore.
std::vector<std::string> checkVmOptions(PackPlan& plan);

}  // namespace pack
