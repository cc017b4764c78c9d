// Child processes on Windows.
#include <windows.h>

#include "platform/Platform.h"
#include "platform/PlatformDirectoryList.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformProcess.h"

namespace platform {

namespace {

HANDLE toHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// An inheritable handle to the truncated file, or INVALID_HANDLE_VALUE.
HANDLE openInheritableErrorFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    HANDLE duplicate = INVALID_HANDLE_VALUE;
    HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, file, self, &duplicate, 0, TRUE, DUPLICATE_SAME_ACCESS))
        duplicate = INVALID_HANDLE_VALUE;
    CloseHandle(file);
    return duplicate;
}

bool create(const ChildCommand& command, STARTUPINFOA& startup, ChildProcess& child, uint32_t& error) {
    startup.cb = sizeof startup;
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    // CreateProcessA may write into the command line: it gets its own copy.
    std::string line = command.commandLine;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                        &info)) {
        error = GetLastError();
        return false;
    }
    child = ChildProcess{};
    child.process = reinterpret_cast<intptr_t>(info.hProcess);
    child.thread = reinterpret_cast<intptr_t>(info.hThread);
    return true;
}

}  // namespace

std::string commandLinePath(const std::string& path) {
    DWORD n = GetShortPathNameA(path.c_str(), nullptr, 0);
    if (n == 0) return path;
    std::string out(n, '\0');
    n = GetShortPathNameA(path.c_str(), &out[0], n);
    if (n == 0 || n >= out.size()) return path;
    out.resize(n);
    return out;
}

bool startWithErrorFile(const ChildCommand& command, const std::string& errorFile, ChildProcess& child,
                        uint32_t& error) {
    HANDLE errorHandle = openInheritableErrorFile(errorFile);
    STARTUPINFOA startup{};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = nullptr;
    startup.hStdError = errorHandle;
    bool started = create(command, startup, child, error);
    if (errorHandle != INVALID_HANDLE_VALUE) CloseHandle(errorHandle);
    return started;
}

bool startChild(const ChildCommand& command, ChildProcess& child, uint32_t& error) {
    STARTUPINFOA startup{};
    return create(command, startup, child, error);
}

bool startDetached(const ChildCommand& command, uint32_t& error) {
    STARTUPINFOA startup{};
    std::string line = command.commandLine;
    PROCESS_INFORMATION info{};
    DWORD flags = DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | IDLE_PRIORITY_CLASS;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &info)) {
        error = GetLastError();
        return false;
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

void lowerOwnPriority() { SetPriorityClass(GetCurrentProcess(), IDLE_PRIORITY_CLASS); }

uint32_t systemWaitForChild(ChildProcess& child, uint32_t milliseconds) {
    WaitForSingleObject(toHandle(child.process), milliseconds == kWaitForever ? INFINITE : milliseconds);
    DWORD code = kStillRunning;
    GetExitCodeProcess(toHandle(child.process), &code);
    // An unhandled exception ends a process with its status code (0xC0000005 and the like).
    child.crashed = code != kStillRunning && (code & 0xC0000000u) == 0xC0000000u;
    return code;
}

// Termination completes asynchronously: wait a little for the end, so that the
// child's handles (its standard error file) are closed when this returns.
void terminateChild(ChildProcess& child, uint32_t exitCode) {
    TerminateProcess(toHandle(child.process), exitCode);
    WaitForSingleObject(toHandle(child.process), 5000);
}

void closeChild(ChildProcess& child) {
    if (child.process) CloseHandle(toHandle(child.process));
    if (child.thread) CloseHandle(toHandle(child.thread));
    child = ChildProcess{};
}

// The places of the system's safe search order without the current directory,
// which even safe search mode searches before PATH: a java.exe planted where the
// user happens to start the launcher is never run.
std::string searchPathWithoutCurrentDirectory() {
    std::string launcher = moduleFileName();
    std::string places = launcher.substr(0, launcher.find_last_of('\\'));
    char buffer[MAX_PATH + 1];
    UINT n = GetSystemDirectoryA(buffer, sizeof buffer);
    if (n > 0 && n < sizeof buffer) places += ";" + std::string(buffer, n);
    n = GetWindowsDirectoryA(buffer, sizeof buffer);
    if (n > 0 && n < sizeof buffer) places += ";" + std::string(buffer, n) + "\\system;" + std::string(buffer, n);
    std::string path;
    getEnvironmentVariable("PATH", path);
    DirectoryList anchored(path);  // a relative entry of PATH is the current directory again
    if (!anchored.empty()) places += ";" + anchored.text();
    return places;
}

bool findOnSearchPath(const std::string& fileName, std::string& found) {
    std::string places = searchPathWithoutCurrentDirectory();
    DWORD n = SearchPathA(places.c_str(), fileName.c_str(), nullptr, 0, nullptr, nullptr);
    if (n == 0) return false;
    std::string out(n, '\0');
    n = SearchPathA(places.c_str(), fileName.c_str(), nullptr, static_cast<DWORD>(out.size()), &out[0], nullptr);
    if (n == 0 || n >= out.size()) return false;
    out.resize(n);
    found = out;
    return true;
}

}  // namespace platform
