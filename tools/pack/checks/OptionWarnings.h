// Warnings about VM options and application arguments whose meaning is decided where the launcher starts, not when
// it is packed.
#pragma once

#include <string>
#include <vector>

#include "input/PackPlan.h"

namespace pack {

// One warning for each "-include-options FILE" of vm.options whose FILE is relative: the launcher reads it from its
// current directory, which whoever starts it chooses.
std::vector<std::string> relativeIncludeWarnings(const PackPlan& plan, bool windows);

// One warning for each environment variable (${NAME}) in vm.options or app.arguments: the launcher expands it before
// it splits the text into options, so its value can add options.
std::vector<std::string> variableWarnings(const PackPlan& plan);

}  // namespace pack
