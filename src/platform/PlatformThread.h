// The operating-system seam: a lock for the launcher's few shared states and a thread that runs on its own.
// Neither throws, so the C++ runtime's thread and error machinery stays out of the launcher.
#pragma once

namespace platform {

class Lock {
public:
    Lock() noexcept;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    void lock() noexcept;
    void unlock() noexcept;

private:
    alignas(8) unsigned char state_[48];
};

// Holds a lock for the life of a scope.
class LockHold {
public:
    explicit LockHold(Lock& lock) noexcept : lock_(lock) { lock_.lock(); }
    ~LockHold() { lock_.unlock(); }
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;

private:
    Lock& lock_;
};

// Runs `run(argument)` on a new thread that nobody waits for; false when no thread could be started.
bool startDetachedThread(void (*run)(void*), void* argument);

}  // namespace platform
