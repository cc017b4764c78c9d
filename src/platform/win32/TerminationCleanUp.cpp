// The launcher temp directory removed when the console ends the start (Ctrl-C,
// Ctrl-Break, closing the window, log-off, shut-down) before the Java VM adds
// its own handler. The system calls the handler on a thread of its own; a file
// the main thread still writes stays for a later start's clean-up.
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/PlatformTempDirectoryLock.h"
#include "platform/PlatformTermination.h"

namespace platform {
namespace {

constexpr int kMaxDepth = 16;

std::atomic<bool> gArmed{false};
std::string gDirectory;  // written before arming, read only while armed
std::atomic<bool> gFileArmed{false};
std::string gFile;
bool gInstalled = false;

void removeTree(const std::string& directory, int depth) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = directory + "\\" + name;
            bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            bool isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (isDirectory && !isLink && depth < kMaxDepth) removeTree(path, depth + 1);
            if (isDirectory) {
                RemoveDirectoryA(path.c_str());
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    RemoveDirectoryA(directory.c_str());
}

// Returns FALSE so that the next handler, in the end the system's, ends the process as it would have.
BOOL WINAPI onConsoleEvent(DWORD) {
    if (gFileArmed.exchange(false)) DeleteFileA(gFile.c_str());
    if (gArmed.exchange(false)) {
        releaseTempDirectoryMark();  // the lock file cannot go while this process holds it undeletable
        removeTree(gDirectory, 0);
    }
    return FALSE;
}

void installHandler() {
    if (!gInstalled) gInstalled = SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
}

}  // namespace

void removeOnTermination(const std::string& directory) {
    if (directory.empty()) return;
    gArmed = false;
    gDirectory = directory;
    gArmed = true;
    installHandler();
}

void deleteOnTermination(const std::string& file) {
    gFileArmed = false;
    if (file.empty()) return;
    gFile = file;
    gFileArmed = true;
    installHandler();
}

void keepOnTermination() { gArmed = false; }

}  // namespace platform
