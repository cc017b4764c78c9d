// The launcher's own path on Windows, in a form the ANSI file functions accept.
#include <windows.h>

#include <cstring>

#include "platform/Platform.h"

namespace platform {
namespace {

// Reports NT only when GetVersionExA succeeds and names the NT family. A failed call counts as not
// NT, which sends ownExecutablePath to the ANSI module name.
bool isNtPlatform() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;  // 148
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    BOOL ok = GetVersionExA(&info);
#pragma GCC diagnostic pop
    return ok && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

std::wstring moduleFileNameW() {
    std::wstring name(MAX_PATH, L'\0');
    // The buffer doubles from MAX_PATH until the returned count is below its size, since a count
    // equal to the size means the name was cut. A failure returns 0, giving an empty name that
    // convertAcceptable rejects.
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, &name[0], static_cast<DWORD>(name.size()));
        if (n < name.size()) return name.substr(0, n);
        name.resize(name.size() * 2);
    }
}

std::wstring shortPathW(const std::wstring& path) {
    DWORD n = GetShortPathNameW(path.c_str(), nullptr, 0);
    // An empty result makes the second convertAcceptable in ownExecutablePath fail, so the ANSI
    // short path is used.
    if (n == 0) return {};
    std::wstring out(n, L'\0');
    n = GetShortPathNameW(path.c_str(), &out[0], n);
    // The first call's count includes the terminating NUL. The second returns the length without
    // it, so resize trims the NUL.
    out.resize(n);
    return out;
}

std::string shortPathA(const std::string& path) {
    DWORD n = GetShortPathNameA(path.c_str(), nullptr, 0);
    // On failure the ANSI path is kept unchanged.
    if (n == 0) return path;
    std::string out(n, '\0');
    n = GetShortPathNameA(path.c_str(), &out[0], n);
    out.resize(n);
    return out;
}

// Accepted when every character had an 8-bit form and the name ends with ".exe".
bool convertAcceptable(const std::wstring& wide, std::string& out) {
    if (wide.empty()) return false;
    bool defaulted = false;
    out = utf16ToFileText(std::u16string(wide.begin(), wide.end()), &defaulted);
    return !defaulted && out.size() >= 4 && _stricmp(out.c_str() + out.size() - 4, ".exe") == 0;
}

}  // namespace

std::string moduleFileName() {
    std::string name(MAX_PATH, '\0');
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, &name[0], static_cast<DWORD>(name.size()));
        if (n < name.size()) return name.substr(0, n);
        name.resize(name.size() * 2);
    }
}

// Tries three forms in order: the exact wide name converted without loss and ending in .exe, then
// its 8.3 short form converted the same way, then the ANSI module name shortened.
std::string ownExecutablePath() {
    if (!isNtPlatform()) return moduleFileName();
    std::wstring wide = moduleFileNameW();
    std::string path;
    if (convertAcceptable(wide, path)) return path;
    if (convertAcceptable(shortPathW(wide), path)) return path;
    return shortPathA(moduleFileName());
}

}  // namespace platform
