// Message boxes and the console on Windows.
#include <windows.h>

#include "platform/PlatformUi.h"

namespace platform {

bool windowExists(void* window) { return window && IsWindow(static_cast<HWND>(window)); }

// A box owned by a hidden window (the splash screen, hidden before every
// message) has no taskbar entry and can stay behind other windows: it is then
// shown without an owner, in front.
void showErrorBox(void* owner, const std::string& text, const std::string& caption) {
    HWND parent = windowExists(owner) && IsWindowVisible(static_cast<HWND>(owner)) ? static_cast<HWND>(owner) : nullptr;
    MessageBoxA(parent, text.c_str(), caption.c_str(), MB_ICONERROR | MB_OK | MB_SETFOREGROUND);
}

void showPlainBox(const std::string& text, const std::string& caption) {
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

uint32_t attachParentConsole() {
    using AttachConsoleFn = BOOL(WINAPI*)(DWORD);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    auto attach =
        kernel ? reinterpret_cast<AttachConsoleFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "AttachConsole")))
               : nullptr;
    if (!attach) return 1;
    if (attach(ATTACH_PARENT_PROCESS)) return 0;
    DWORD error = GetLastError();
    return error == 0 ? 1 : error;
}

bool allocateConsole() { return AllocConsole() != FALSE; }

}  // namespace platform
