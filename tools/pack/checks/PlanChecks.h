// Everything checked and completed between reading the settings and writing the output.
#pragma once

#include <string>
#include <vector>

#include "input/CommandLine.h"
#include "input/PackPlan.h"

namespace pack {

// Checks the plan for a template of the given kind and fills in what follows from its inputs; throws PackError on
// the first problem. Returns warnings about settings that have no effect.
std::vector<std::string> checkPlan(PackPlan& plan, const PackOptions& options, bool windows);

}  // namespace pack
