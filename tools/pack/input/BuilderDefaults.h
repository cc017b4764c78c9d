// What the builder fills in when the configuration leaves it out, so that a configuration with only main.class
// gives a launcher that finds Java and says what went wrong when something does. A given value always wins, an
// empty one included.
#pragma once

#include <string>

#include "input/PackPlan.h"

namespace pack {

// `outputName` is the output's file name, the caption when version.product.name is not given.
void fillDefaults(PackPlan& plan, bool windows, const std::string& outputName);

}  // namespace pack
