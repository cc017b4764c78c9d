// The process id of the running first start in single-instance mode, kept in
// the per-user registry under the executable's lower-cased full path.
#pragma once

#include <cstdint>
#include <string>

// Records this process's id; a failure is silent.
void recordInstancePid(const std::string& pathKey);
// The recorded id, or 0 when there is none or it cannot be read.
uint32_t readInstancePid(const std::string& pathKey);
