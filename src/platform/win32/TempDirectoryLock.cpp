#include <windows.h>

#include "platform/PlatformTempDirectoryLock.h"

namespace platform {
namespace {

HANDLE gInUse = INVALID_HANDLE_VALUE;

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

void releaseTempDirectoryMark() {
    if (gInUse != INVALID_HANDLE_VALUE) CloseHandle(gInUse);
    gInUse = INVALID_HANDLE_VALUE;
}

}  // namespace platform
