// The builder's whole run, for the entry point of each host: UTF-8 arguments in, the exit code out.
#pragma once

#include <string>
#include <vector>

namespace pack {

// Runs zelto-pack with `args` (without the program name); prints what it prints and returns its exit code.
int runBuilder(const std::vector<std::string>& args);

}  // namespace pack
