// Top-level windows and the console title on Windows.
#include <windows.h>

#include "platform/PlatformDesktop.h"

namespace platform {
namespace {

HWND toHwnd(void* window) { return static_cast<HWND>(window); }

// EnumWindows hands back the LPARAM given by forEachTopLevelWindow, which is the address of the
// caller's std::function. Returning TRUE keeps the enumeration going, so every top-level window is
// visited.
BOOL CALLBACK visitWindow(HWND window, LPARAM visitor) {
    (*reinterpret_cast<const std::function<void(void*)>*>(visitor))(window);
    return TRUE;
}

}  // namespace

bool consoleTitle(std::string& title) {
    std::string buffer(256, '\0');
    for (;;) {
        DWORD length = GetConsoleTitleA(&buffer[0], static_cast<DWORD>(buffer.size()));
        // A zero length means the call failed or the title is empty, and both report false.
        if (length == 0) return false;
        // A title that filled the buffer may have been cut: ask again with more room.
        if (length < buffer.size() - 1 || buffer.size() >= 65536) {
            // Assigning from c_str() stops at the first NUL, so only the title text is kept and
            // the rest of the buffer is dropped.
            title.assign(buffer.c_str());
            return !title.empty();
        }
        // Sizes go 256, 1024, 4096, 16384, 65536. Once the buffer holds 65536 characters, whatever
        // came back is kept even if it may be cut.
        buffer.resize(buffer.size() * 4);
    }
}

bool setConsoleTitle(const std::string& title) { return SetConsoleTitleA(title.c_str()) != FALSE; }

void* findWindowByTitle(const std::string& title) { return FindWindowA(nullptr, title.c_str()); }

uint32_t tickCount() { return GetTickCount(); }

void forEachTopLevelWindow(const std::function<void(void* window)>& visit) {
    // EnumWindows calls back before it returns, so the address of `visit` stays valid for every
    // callback.
    EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&visit));
}

bool isWindowVisible(void* window) { return IsWindowVisible(toHwnd(window)) != FALSE; }

bool isWindowMinimised(void* window) { return IsIconic(toHwnd(window)) != FALSE; }

uint32_t windowProcessId(void* window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(toHwnd(window), &pid);
    return pid;
}

void restoreWindow(void* window) { ShowWindow(toHwnd(window), SW_RESTORE); }

void setForegroundWindow(void* window) { SetForegroundWindow(toHwnd(window)); }

void* lastActivePopup(void* window) { return GetLastActivePopup(toHwnd(window)); }

}  // namespace platform
