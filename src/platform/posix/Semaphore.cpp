// Named semaphores on POSIX systems, stood in for by lock files: holding the
// name is a shared flock on "<stem>.lock", so the kernel gives it up when the
// last holder closes it or ends in any way. Whether anyone holds it is tested
// with an exclusive try-lock under a guard lock, so that two simultaneous
// starts cannot both find the name free. The count is an exclusive flock on
// "<stem>.count". The files themselves stay; a file nobody locks is a free name.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/PlatformSemaphore.h"
#include "platform/posix/LockDirectory.h"

namespace platform {
namespace {

struct LockSemaphore {
    int holdFd = -1;
    std::string countPath;
    int countFd = -1;
    bool counted = false;
};

LockSemaphore* toLock(SemaphoreHandle semaphore) { return reinterpret_cast<LockSemaphore*>(semaphore); }

int openLockFile(const std::string& path) {
    return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool lockFile(int fd, int operation) {
    while (flock(fd, operation) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Takes a shared hold on the lock file; `existed` tells whether someone held it already.
bool holdName(int fd, bool& existed) {
    if (lockFile(fd, LOCK_EX | LOCK_NB)) {
        existed = false;
        return lockFile(fd, LOCK_SH | LOCK_NB);
    }
    if (errno != EWOULDBLOCK) return false;
    existed = true;
    return lockFile(fd, LOCK_SH | LOCK_NB);
}

}  // namespace

SemaphoreOpening createOrOpenSemaphore(const std::string& name) {
    SemaphoreOpening opening;
    std::string directory = lock_files::directory();
    if (directory.empty()) {
        opening.code = static_cast<uint32_t>(errno);
        return opening;
    }
    int guard = openLockFile(directory + "/.guard");
    if (guard < 0 || !lockFile(guard, LOCK_EX)) {
        opening.code = static_cast<uint32_t>(errno);
        if (guard >= 0) close(guard);
        return opening;
    }
    std::string stem = directory + "/" + lock_files::fileStem(name);
    int fd = openLockFile(stem + ".lock");
    bool existed = false;
    if (fd >= 0 && holdName(fd, existed)) {
        auto* lock = new LockSemaphore;
        lock->holdFd = fd;
        lock->countPath = stem + ".count";
        opening.handle = reinterpret_cast<SemaphoreHandle>(lock);
        opening.existed = existed;
        opening.code = existed ? kSemaphoreExisted : 0;
    } else {
        opening.code = static_cast<uint32_t>(errno);
        if (fd >= 0) close(fd);
    }
    close(guard);
    return opening;
}

int32_t waitForSemaphore(SemaphoreHandle semaphore) {
    LockSemaphore* lock = toLock(semaphore);
    if (!lock) {
        errno = EBADF;
        return -1;
    }
    if (lock->countFd < 0) lock->countFd = openLockFile(lock->countPath);
    if (lock->countFd < 0 || !lockFile(lock->countFd, LOCK_EX)) return -1;
    lock->counted = true;
    return 0;
}

bool releaseSemaphore(SemaphoreHandle semaphore) {
    LockSemaphore* lock = toLock(semaphore);
    if (!lock) {
        errno = EBADF;
        return false;
    }
    if (!lock->counted) {
        errno = EOVERFLOW;  // the count is already at its maximum, as far as this holder knows
        return false;
    }
    if (!lockFile(lock->countFd, LOCK_UN)) return false;
    lock->counted = false;
    return true;
}

void closeSemaphore(SemaphoreHandle semaphore) {
    LockSemaphore* lock = toLock(semaphore);
    if (!lock) return;
    if (lock->countFd >= 0) close(lock->countFd);
    close(lock->holdFd);
    delete lock;
}

}  // namespace platform
