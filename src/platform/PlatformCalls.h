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

#include "platform/PlatformProcess.h"

namespace platform {

struct SystemCalls {
    // Waits for a child (see waitForChild).
    uint32_t (*waitForChild)(ChildProcess& child, uint32_t milliseconds);
    // The memory the process may use (see physicalMemoryBytes).
    uint64_t (*physicalMemoryBytes)();
};

// The current table.
SystemCalls& systemCalls();
// The system's own operations, for a replacement that wraps one.
const SystemCalls& originalSystemCalls();
// Every entry back to the system's own.
void restoreSystemCalls();

}  // namespace platform
