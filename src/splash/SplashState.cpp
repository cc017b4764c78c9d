#include "splash/SplashState.h"

#include "platform/PlatformThread.h"

namespace {

// Never destroyed: the splash thread may still look at it while the process exits.
platform::Lock& splashLock() {
    static platform::Lock* lock = new platform::Lock;
    return *lock;
}

bool gStarted = false;
bool gHideRequested = false;
void* gWindow = nullptr;

}  // namespace

bool splashStarted() {
    platform::LockHold guard(splashLock());
    return gStarted;
}

void markSplashStarted() {
    platform::LockHold guard(splashLock());
    gStarted = true;
}

bool claimSplashWindow() {
    platform::LockHold guard(splashLock());
    if (gStarted) return false;
    gStarted = true;
    return true;
}

bool publishSplashWindow(void* window) {
    platform::LockHold guard(splashLock());
    gWindow = window;
    return !gHideRequested;
}

bool splashHideRequested() {
    platform::LockHold guard(splashLock());
    return gHideRequested;
}

bool requestSplashHide(void*& window) {
    platform::LockHold guard(splashLock());
    window = gWindow;
    if (!gStarted) {
        gStarted = true;
        return false;
    }
    gHideRequested = true;
    return true;
}

void resetSplashStateForTest() {
    platform::LockHold guard(splashLock());
    gStarted = gHideRequested = false;
    gWindow = nullptr;
}
