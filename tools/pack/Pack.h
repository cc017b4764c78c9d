// Building one packed launcher from parsed options.
#pragma once

#include "input/CommandLine.h"
#include "input/PackPlan.h"

namespace pack {

// The configuration file, then the command-line settings in order, then the included files' count and names.
PackPlan buildPlan(const PackOptions& options);

// Writes options.outPath, or on a PackError leaves no trace of an output (an existing one stays as it was).
void runPack(const PackOptions& options);

// What options.inspectPath holds, as text or JSON.
std::string runInspect(const PackOptions& options);

}  // namespace pack
