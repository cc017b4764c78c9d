// The forms of typed key values, checked when packing so that a value the launcher would misread never ships.
#pragma once

#include <string>
#include <vector>

#include "input/PackPlan.h"

namespace pack {

// Throws PackError "ORIGIN: VALUE: expected ..." for the first narrow value or builder setting of the wrong form.
// An empty value is always accepted: it stands for the key's absent meaning.
void checkValues(const PackPlan& plan);

// Keys that are set but have no effect with the rest of the configuration, one line each.
std::vector<std::string> uselessKeyWarnings(const PackPlan& plan);

}  // namespace pack
