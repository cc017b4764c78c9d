// The Java runtime library that every packed launcher includes unless told otherwise.
#pragma once

#include <string>

#include "input/CommandLine.h"
#include "input/PackPlan.h"

namespace pack {

extern const char kRuntimeJarName[];

// The library next to the builder: ../lib/zelto-runtime.jar relative to its directory.
std::string runtimeJarBesideBuilder();

// Unless --no-runtime was given: checks that main.class is set and adds the runtime
// library (from --runtime-jar, else beside the builder) as an included file, unless a
// file of that name is already included. Throws a PackError naming what is missing, or
// both files when --runtime-jar names another library than the included one.
void addRuntimeJar(PackPlan& plan, const PackOptions& options);

}  // namespace pack
