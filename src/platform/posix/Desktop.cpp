// Top-level windows and the console title on POSIX systems. A terminal has no
// window of the process's own, and the process's windows are not enumerated
// yet: no window is ever found, counted or raised.
#include <time.h>

#include "platform/PlatformDesktop.h"

namespace platform {

bool consoleTitle(std::string&) { return false; }

bool setConsoleTitle(const std::string&) { return false; }

void* findWindowByTitle(const std::string&) { return nullptr; }

uint32_t tickCount() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

void forEachTopLevelWindow(const std::function<void(void* window)>&) {}

bool isWindowVisible(void*) { return false; }

bool isWindowMinimised(void*) { return false; }

uint32_t windowProcessId(void*) { return 0; }

void restoreWindow(void*) {}

void setForegroundWindow(void*) {}

void* lastActivePopup(void* window) { return window; }

}  // namespace platform
