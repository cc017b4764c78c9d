// Named semaphores on Windows: kernel objects that live while a handle is open.
#include <windows.h>

#include "platform/PlatformSemaphore.h"

namespace platform {

// Initial and maximum count 1: the first opener finds the one slot free, and the count never goes
// above one.
SemaphoreOpening createOrOpenSemaphore(const std::string& name) {
    SemaphoreOpening opening;
    HANDLE handle = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
    // Read at once: when the name already exists, Windows still returns a handle to it and sets
    // ERROR_ALREADY_EXISTS.
    opening.code = GetLastError();
    opening.handle = reinterpret_cast<SemaphoreHandle>(handle);
    opening.existed = handle != nullptr && opening.code == ERROR_ALREADY_EXISTS;
    return opening;
}

int32_t waitForSemaphore(SemaphoreHandle semaphore) {
    return static_cast<int32_t>(WaitForSingleObject(reinterpret_cast<HANDLE>(semaphore), INFINITE));
}

bool releaseSemaphore(SemaphoreHandle semaphore) {
    // Adds one to the count; at a count of 1 the call fails and this returns false.
    return ReleaseSemaphore(reinterpret_cast<HANDLE>(semaphore), 1, nullptr) != FALSE;
}

void closeSemaphore(SemaphoreHandle semaphore) { CloseHandle(reinterpret_cast<HANDLE>(semaphore)); }

}  // namespace platform
