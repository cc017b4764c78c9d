// The operating-system seam: top-level windows of processes and the title of
// the process's own console.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The console's title; false when there is no console or the title is empty.
bool consoleTitle(std::string& title);
bool setConsoleTitle(const std::string& title);
// The top-level window whose title is exactly `title`, or null.
void* findWindowByTitle(const std::string& title);
// Milliseconds since the system started, wrapping at 32 bits.
uint32_t tickCount();

// Calls `visit` for every top-level window, front to back. The visitor's own
// state travels with the call, so enumerations on two threads stay apart.
void forEachTopLevelWindow(const std::function<void(void* window)>& visit);
bool isWindowVisible(void* window);
bool isWindowMinimised(void* window);
uint32_t windowProcessId(void* window);
void restoreWindow(void* window);
void setForegroundWindow(void* window);
// The window's most recently active pop-up, or the window itself.
void* lastActivePopup(void* window);

}  // namespace platform
