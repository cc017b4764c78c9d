// Process, command line and environment on Windows.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"

namespace platform {

const bool kPeExecutable = true;
const bool kCommandLineIsSplit = false;
const char kPathSeparator = '\\';
const char kPathListSeparator = ';';
const bool kEightBitTextIsUtf8 = false;
const bool kKeepsNetworkPrefix = true;

void recordArguments(int, char**) {}

std::string commandLineNarrow() { return GetCommandLineA(); }

std::u16string commandLineWide() {
    return reinterpret_cast<const char16_t*>(GetCommandLineW());
}

std::vector<std::u16string> argumentsWide() { return {}; }

std::string argumentTail() { return {}; }

int showWindowValue() {
    STARTUPINFOA info{};
    info.cb = sizeof info;
    GetStartupInfoA(&info);
    return (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : SW_SHOWDEFAULT;
}

void* moduleHandle() { return GetModuleHandleA(nullptr); }

uint32_t currentProcessId() { return GetCurrentProcessId(); }

uint32_t lastErrorCode() { return GetLastError(); }

void initCommonControls() { InitCommonControls(); }

bool requestReboot() {
    ExitWindowsEx(EWX_REBOOT, 0);
    return true;
}

void sleepMilliseconds(unsigned ms) { Sleep(ms); }

bool getEnvironmentVariable(const std::string& name, std::string& value) {
    std::string buffer(256, '\0');
    for (;;) {
        SetLastError(0);
        DWORD n = GetEnvironmentVariableA(name.c_str(), &buffer[0], static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
            value.clear();
            return true;
        }
        if (n < buffer.size()) {
            value.assign(buffer.data(), n);
            return true;
        }
        buffer.resize(n);
    }
}

}  // namespace platform
