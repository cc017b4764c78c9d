// A runtime that passed its check: the executable as the check left it, and its version.
#pragma once

#include <string>

struct FoundJvm {
    std::string javaExe;
    std::string version;
};
