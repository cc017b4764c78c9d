#include "splash/SplashState.h"

#include <mutex>

namespace {

// Never destroyed: the splash thread may still look at it while the process exits.
std::mutex& splashLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

bool gStarted = false;
bool gHideRequested = false;
void* gWindow = nullptr;

}  // namespace

bool splashStarted() {
    std::lock_guard<std::mutex> guard(splashLock());
    return gStarted;
}

void markSplashStarted() {
    std::lock_guard<std::mutex> guard(splashLock());
    gStarted = true;
}

bool claimSplashWindow() {
    std::lock_guard<std::mutex> guard(splashLock());
    if (gStarted) return false;
    gStarted = true;
    return true;
}

bool publishSplashWindow(void* window) {
    std::lock_guard<std::mutex> guard(splashLock());
    gWindow = window;
    return !gHideRequested;
}

bool splashHideRequested() {
    std::lock_guard<std::mutex> guard(splashLock());
    return gHideRequested;
}

bool requestSplashHide(void*& window) {
    std::lock_guard<std::mutex> guard(splashLock());
    window = gWindow;
    if (!gStarted) {
        gStarted = true;
        return false;
    }
    gHideRequested = true;
    return true;
}

void resetSplashStateForTest() {
    std::lock_guard<std::mutex> guard(splashLock());
    gStarted = gHideRequested = false;
    gWindow = nullptr;
}
