// The operating-system seam: message boxes and the console.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A modal error notice (error icon, OK only) that the user must dismiss.
// `owner` is a window handle or null.
void showErrorBox(void* owner, const std::string& text, const std::string& caption);
// A modal plain notice with an OK button and no owner.
void showPlainBox(const std::string& text, const std::string& caption);
// True when `window` still names an existing window.
bool windowExists(void* window);

// Joins the parent process's console: 0 on success, else the system's error code
// (kAccessDenied: the process already has one). Returns 1 when the system has no such call.
uint32_t attachParentConsole();
constexpr uint32_t kAccessDenied = 5;
// Opens a new console for the process.
bool allocateConsole();

}  // namespace platform
