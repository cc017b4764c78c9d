/*
 * Lets a second start check whether the running instance still holds the plain semaphore, by
 * briefly opening it. It also waits for a hand-over file to disappear, checking on the instance
 * along the way.
 */
#include "instance/RunningInstance.h"

#include "paths/Paths.h"
#include "platform/Platform.h"
#include "platform/PlatformSemaphore.h"
#include "report/Log.h"

namespace {
constexpr unsigned kSleepMs = 50;
constexpr int kRounds = 200;
constexpr int kCheckEvery = 5;
}  // namespace

bool mainInstanceAlive(const std::string& plainName) {
    platform::SemaphoreOpening opening = platform::createOrOpenSemaphore(plainName);
    // When the semaphore cannot be opened at all, the instance counts as alive, so this start does
    // not take its place.
    if (opening.handle == platform::kNoSemaphore) return true;
    // Closing a semaphore this call created makes the name free again.
    platform::closeSemaphore(opening.handle);
    if (opening.existed) return true;
    logDebug("main process already released semaphore.");
    return false;
}

FileWait waitWhileFileExists(const std::string& file, const std::string& plainName) {
    for (int round = 0; pathExists(file);) {
        platform::sleepMilliseconds(kSleepMs);
        if (round % kCheckEvery == 0 && !mainInstanceAlive(plainName)) return FileWait::InstanceEnded;
        // After the 200th sleep (about 10 s in all), one last look decides between TimedOut and
        // FileGone.
        if (++round == kRounds) return pathExists(file) ? FileWait::TimedOut : FileWait::FileGone;
    }
    return FileWait::FileGone;
}
