#include "desktop/TopWindows.h"

#include <vector>

#include "desktop/OwnConsoleWindow.h"
#include "platform/PlatformDesktop.h"
#include "report/Log.h"

namespace {

bool belongsTo(void* window, uint32_t processId) {
    return platform::isWindowVisible(window) && platform::windowProcessId(window) == processId;
}

void raise(void* window, bool restoreIconic) {
    logDebug("found window %p", window);
    if (restoreIconic && platform::isWindowMinimised(window)) {
        logDebug("restore");
        platform::restoreWindow(window);
    }
    logDebug("foreground");
    platform::setForegroundWindow(window);
    logDebug("popup");
    platform::setForegroundWindow(platform::lastActivePopup(window));
    logDebug("done");
}

}  // namespace

int32_t countVisibleWindows(uint32_t processId) {
    // Target and counter belong to this enumeration alone: another thread may be
    // raising windows at the same time.
    struct Counting {
        uint32_t target;
        void* console;
        int32_t count;
    };
    findOwnConsoleWindow();
    Counting counting{processId, ownConsoleWindow(), 0};
    platform::forEachTopLevelWindow([&counting](void* window) {
        if (belongsTo(window, counting.target) && window != counting.console) ++counting.count;
    });
    return counting.count;
}

// The enumeration goes front to back. Raised in that order, each window would go above the one in front of it and
// the back-most would end on top, turning the stack over; raised back to front, the windows keep their order and
// the one in front, the one the user last used, ends on top.
void bringWindowsToFront(uint32_t processId, bool restoreIconic) {
    std::vector<void*> windows;
    platform::forEachTopLevelWindow([processId, &windows](void* window) {
        if (belongsTo(window, processId)) windows.push_back(window);
    });
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) raise(*window, restoreIconic);
}
