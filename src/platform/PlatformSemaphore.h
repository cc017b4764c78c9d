// The operating-system seam: named semaphores with a count of at most one,
// shared between processes of the same user.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using SemaphoreHandle = intptr_t;
constexpr SemaphoreHandle kNoSemaphore = 0;

// The result code of a create-or-open that found the name taken (ERROR_ALREADY_EXISTS).
constexpr uint32_t kSemaphoreExisted = 183;

struct SemaphoreOpening {
    SemaphoreHandle handle = kNoSemaphore;
    bool existed = false;  // some process (this one too) held the name before
    uint32_t code = 0;     // the system's code after the call: 0, kSemaphoreExisted or a failure
};

// Creates the semaphore (count 1, at most 1) or opens it when the name is taken.
// The name stays taken while any handle to it is open, and no longer: also a
// process that crashes or is killed gives up its handles.
SemaphoreOpening createOrOpenSemaphore(const std::string& name);
// Waits without limit for the count: 0 once taken, else the system's failure result.
int32_t waitForSemaphore(SemaphoreHandle semaphore);
// Gives the count back; false (with lastErrorCode) when it cannot.
bool releaseSemaphore(SemaphoreHandle semaphore);
void closeSemaphore(SemaphoreHandle semaphore);

}  // namespace platform
