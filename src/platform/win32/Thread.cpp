/*
 * Wraps Windows threads and slim reader/writer locks behind the platform types. Lock keeps an
 * SRWLOCK in its own state_ bytes, and startDetachedThread hands a heap record of the function and
 * argument to the new thread, which frees it before running.
 */
#include <windows.h>

#include "platform/PlatformThread.h"

namespace platform {

// The SRWLOCK is placed in state_, so the build stops here if the system type outgrows 48 bytes.
static_assert(sizeof(SRWLOCK) <= 48, "the lock's state must fit");

Lock::Lock() noexcept { InitializeSRWLock(reinterpret_cast<SRWLOCK*>(state_)); }

void Lock::lock() noexcept { AcquireSRWLockExclusive(reinterpret_cast<SRWLOCK*>(state_)); }

void Lock::unlock() noexcept { ReleaseSRWLockExclusive(reinterpret_cast<SRWLOCK*>(state_)); }

namespace {

struct ThreadStart {
    void (*run)(void*);
    void* argument;
};

DWORD WINAPI threadEntry(void* start) {
    // Copied out before the delete so the record is freed at once, even if run never returns.
    ThreadStart call = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    call.run(call.argument);
    return 0;
}

}  // namespace

bool startDetachedThread(void (*run)(void*), void* argument) {
    // Owned by the new thread from here on; it is freed below only if the thread was never
    // created.
    ThreadStart* start = new ThreadStart{run, argument};
    HANDLE thread = CreateThread(nullptr, 0, threadEntry, start, 0, nullptr);
    if (!thread) {
        delete start;
        return false;
    }
    // Closing the only handle detaches the thread: it keeps running, but nothing can wait on it.
    CloseHandle(thread);
    return true;
}

}  // namespace platform
