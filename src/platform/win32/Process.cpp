// Process, command line and environment on Windows.
#include <windows.h>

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

std::u16string commandLineWide() { return reinterpret_cast<const char16_t*>(GetCommandLineW()); }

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

// A process that may not be opened exists all the same.
bool processRunning(uint32_t processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

uint32_t lastErrorCode() { return GetLastError(); }

// With an empty DLL directory the current directory leaves the library search;
// safe search mode puts it after the system directories for SearchPath.
void hardenSearchPaths() {
    SetDllDirectoryA("");
    SetSearchPathMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
}

// From the system directory only: a comctl32.dll planted beside the launcher
// (say, in a downloads folder) is never loaded.
void initCommonControls() {
    HMODULE library = LoadLibraryExA("comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library) {
        char system[MAX_PATH + 1];
        UINT n = GetSystemDirectoryA(system, sizeof system);
        if (n == 0 || n >= sizeof system) return;
        library = LoadLibraryA((std::string(system, n) + "\\comctl32.dll").c_str());
    }
    if (!library) return;
    using InitFunction = void(WINAPI*)();
    auto init = reinterpret_cast<InitFunction>(reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControls")));
    if (init) init();
}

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
