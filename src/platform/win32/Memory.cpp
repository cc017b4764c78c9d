// The memory a process may use on Windows: the machine's physical memory.
#include <windows.h>

#include "platform/PlatformMemory.h"

namespace platform {

uint64_t systemPhysicalMemoryBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullTotalPhys;
}

}  // namespace platform
