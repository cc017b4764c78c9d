// The operating-system seam: the memory the machine gives this process.
#pragma once

#include <cstdint>

namespace platform {

// The physical memory this process may use, in bytes: the machine's, or on
// Linux a smaller limit of the process's control group (cgroup v2
// "memory.max", v1 "memory.limit_in_bytes"), as the Java VM itself reads it.
// 0 when it cannot be read.
uint64_t physicalMemoryBytes();

}  // namespace platform
