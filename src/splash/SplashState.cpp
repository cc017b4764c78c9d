/*
 * Keeps the splash flags and window in the run state. Each read or change happens under one
 * process-wide lock, so the splash thread and a hide request on another thread each see the
 * other's change whole.
 */
#include "splash/SplashState.h"

#include "platform/PlatformThread.h"
#include "state/RunState.h"

namespace {

// Never destroyed: the splash thread may still look at it while the process exits.
platform::Lock& splashLock() {
    static platform::Lock* lock = new platform::Lock;
    return *lock;
}

}  // namespace

bool splashStarted() {
    platform::LockHold guard(splashLock());
    return runState().splashStarted;
}

void markSplashStarted() {
    platform::LockHold guard(splashLock());
    runState().splashStarted = true;
}

bool claimSplashWindow() {
    platform::LockHold guard(splashLock());
    // The check and the set happen under one hold, so only one caller wins the claim; a hide that
    // came earlier also makes this fail.
    if (runState().splashStarted) return false;
    runState().splashStarted = true;
    return true;
}

bool publishSplashWindow(void* window) {
    platform::LockHold guard(splashLock());
    runState().splashWindow = window;
    // The window is recorded even when this returns false.
    return !runState().splashHideRequested;
}

bool splashHideRequested() {
    platform::LockHold guard(splashLock());
    return runState().splashHideRequested;
}

bool requestSplashHide(void*& window) {
    platform::LockHold guard(splashLock());
    window = runState().splashWindow;
    // When nothing has started, marking the splash started here makes any later start or claim
    // back off, so no splash appears after its hide.
    if (!runState().splashStarted) {
        runState().splashStarted = true;
        return false;
    }
    runState().splashHideRequested = true;
    return true;
}
