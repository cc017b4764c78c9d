#include <windows.h>

#include "platform/PlatformTempDirectoryLock.h"

namespace platform {
namespace {

HANDLE volatile gInUse = INVALID_HANDLE_VALUE;

}  // namespace

bool markTempDirectoryInUse(const std::string& directory) {
    std::string path = directory + "\\" + kInUseFileName;
    // No delete sharing: nobody can remove the file, and so the directory, while the handle is open.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED whole = {};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
        CloseHandle(file);
        return false;
    }
    gInUse = file;  // open until the process ends, unless released
    return true;
}

// Also called from the console handler's thread: the handle is taken once, so it is closed once.
void releaseTempDirectoryMark() {
    HANDLE file = InterlockedExchangePointer(&gInUse, INVALID_HANDLE_VALUE);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

}  // namespace platform
