/*
 * Gives Lock a pthread mutex kept inside its own byte storage, and starts detached threads by
 * passing a heap-allocated function-and-argument pair to the pthread entry point.
 */
#include <pthread.h>

#include "platform/PlatformThread.h"

namespace platform {

// Lock's state_ buffer holds the mutex itself.
static_assert(sizeof(pthread_mutex_t) <= 48, "the lock's state must fit");

Lock::Lock() noexcept { pthread_mutex_init(reinterpret_cast<pthread_mutex_t*>(state_), nullptr); }

void Lock::lock() noexcept { pthread_mutex_lock(reinterpret_cast<pthread_mutex_t*>(state_)); }

void Lock::unlock() noexcept { pthread_mutex_unlock(reinterpret_cast<pthread_mutex_t*>(state_)); }

namespace {

struct ThreadStart {
    void (*run)(void*);
    void* argument;
};

void* threadEntry(void* start) {
    // The call is copied before the block is freed, so no leak follows even if run never returns.
    ThreadStart call = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    call.run(call.argument);
    return nullptr;
}

}  // namespace

bool startDetachedThread(void (*run)(void*), void* argument) {
    ThreadStart* start = new ThreadStart{run, argument};
    pthread_t thread;
    if (pthread_create(&thread, nullptr, threadEntry, start) != 0) {
        // On failure no thread owns the block, so it is freed here.
        delete start;
        return false;
    }
    pthread_detach(thread);
    return true;
}

}  // namespace platform
