// The operating-system seam: the table of operations a test may replace.
//
// Some failures and timings cannot be produced with real files and processes
// alone (a child that must count as hanging at a chosen moment, a rename that
// fails half-way through a publish). The operations below go through this one
// table: production code calls them by their usual names, a test swaps an entry
// and `restoreSystemCalls` puts every entry back (the unit tests do so after
// every test).
#pragma once

#include <cstdint>
#include <string>

#include "platform/PlatformProcess.h"
#include "platform/PlatformRegistry.h"

namespace platform {

// Where the file-backed registry keeps a root, and whether the launcher may write there.
struct RegistryStoreRoot {
    std::string directory;
    bool writable = false;
};

struct SystemCalls {
    // Waits for a child (see waitForChild).
    uint32_t (*waitForChild)(ChildProcess& child, uint32_t milliseconds);
    // The memory the process may use (see physicalMemoryBytes).
    uint64_t (*physicalMemoryBytes)();
    // Renames a file or directory (see renamePath): the extraction cache's publish step goes through it.
    bool (*renamePath)(const std::string& from, const std::string& to);
    // The file-backed registry's root directories, where the system has no registry (POSIX): the user's below
    // $XDG_CONFIG_HOME or ~/.config, writable, and the machine's /etc/zelto/registry, only read. Windows has its own
    // registry and never asks (its entry gives no directory).
    RegistryStoreRoot (*registryStoreRoot)(RegistryRoot root);
};

// The current table.
SystemCalls& systemCalls();
// The system's own operations, for a replacement that wraps one.
const SystemCalls& originalSystemCalls();
// Every entry back to the system's own.
void restoreSystemCalls();

}  // namespace platform
