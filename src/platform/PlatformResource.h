// The operating-system seam: resources the builder added to the launcher's own executable.
#pragma once

#include <cstdint>

namespace platform {

struct ResourceBytes {
    void* handle = nullptr;      // the system's handle of the resource, for the log
    const void* data = nullptr;  // null when the executable holds no such resource
    uint32_t size = 0;
};

// The splash image (RCDATA 10000). Its bytes stay in place for the life of the process.
ResourceBytes splashImageResource();

}  // namespace platform
