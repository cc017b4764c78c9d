// Starting the launcher again on Windows. The new process inherits a handle to this process, which only it is
// given, and waits on it: the handle is signalled once this process has ended and its handles (the single-instance
// semaphore among them) are closed.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "catalogue/RestartNames.h"
#include "platform/PlatformRestart.h"

namespace platform {
namespace {

// Captured by recordStartForRestart and replayed by create: the exact wide command line, the
// working directory, the environment without the restart variable, and the show-window request.
struct StartFacts {
    std::wstring executable;
    std::wstring commandLine;
    std::wstring directory;
    std::vector<std::wstring> environment;
    WORD showWindow = SW_SHOWDEFAULT;
    // True when the original STARTUPINFO carried STARTF_USESHOWWINDOW. Only then is showWindow
    // passed on.
    bool showWindowGiven = false;
};

// One function-local static, filled by recordStartForRestart and read by create and
// environmentBlock.
StartFacts& facts() {
    static StartFacts recorded;
    return recorded;
}

// Widens byte by byte, which holds only for ASCII text such as the variable name.
std::wstring wide(const char* text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

bool isRestartEntry(const std::wstring& entry) {
    std::wstring prefix = wide(restart_names::kVariable) + L"=";
    // Compared case-insensitively, so any inherited restart entry is dropped and the new process
    // sees only the fresh one.
    return _wcsnicmp(entry.c_str(), prefix.c_str(), prefix.size()) == 0;
}

std::wstring moduleFile() {
    std::wstring path(512, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        // A zero count is a failure and gives an empty path, which startAgainAfterThisProcess
        // rejects.
        if (n == 0) return {};
        if (n < path.size()) return path.substr(0, n);
        path.resize(path.size() * 2);
    }
}

std::wstring currentDirectory() {
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return {};
    std::wstring directory(n, L'\0');
    n = GetCurrentDirectoryW(n, &directory[0]);
    directory.resize(n);
    return directory;
}

// The recorded environment with the variable naming `handle`, as one block of zero-ended entries.
std::wstring environmentBlock(HANDLE handle) {
    std::wstring block;
    for (const std::wstring& entry : facts().environment) block += entry + L'\0';
    block += wide(restart_names::kVariable) + L"=" +
             std::to_wstring(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle))) + L'\0';
    // This extra NUL closes the block. For example, A=1 and B=2 give A=1\0B=2\0, then the restart
    // entry with its \0, then this final \0.
    block += L'\0';
    return block;
}

// Creates the process with only `handle` inherited.
bool create(HANDLE handle, uint32_t& error) {
    StartFacts& start = facts();
    SIZE_T size = 0;
    // This call only reports the size needed for one attribute.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributeStorage(size);
    auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeStorage.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size) ||
        !UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &handle, sizeof handle, nullptr,
                                   nullptr)) {
        error = GetLastError();
        return false;
    }
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    if (start.showWindowGiven) {
        startup.StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
        startup.StartupInfo.wShowWindow = start.showWindow;
    }
    std::wstring line = start.commandLine;  // CreateProcessW may write into it
    std::wstring environment = environmentBlock(handle);
    PROCESS_INFORMATION info{};
    // bInheritHandles is TRUE, so the inheritable duplicate reaches the new process under the same
    // value the environment block carries. CREATE_UNICODE_ENVIRONMENT matches the wide block.
    BOOL created = CreateProcessW(start.executable.c_str(), &line[0], nullptr, nullptr, TRUE,
                                  EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT, &environment[0],
                                  start.directory.c_str(), &startup.StartupInfo, &info);
    if (!created) error = GetLastError();
    // The attribute list is freed on both paths, once CreateProcessW has returned.
    DeleteProcThreadAttributeList(attributes);
    if (!created) return false;
    // The new process's handles are not kept, because nothing here waits on it.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

}  // namespace

// Stores the values as they stand at this call. The arguments are ignored because GetCommandLineW
// gives the exact line.
void recordStartForRestart(int, char**) {
    StartFacts& start = facts();
    start.executable = moduleFile();
    start.commandLine = GetCommandLineW();
    start.directory = currentDirectory();
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    start.showWindowGiven = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
    start.showWindow = startup.wShowWindow;
    wchar_t* block = GetEnvironmentStringsW();
    if (!block) return;
    for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1)
        if (!isRestartEntry(entry)) start.environment.push_back(entry);
    FreeEnvironmentStringsW(block);
}

bool startAgainAfterThisProcess(uint32_t& error) {
    StartFacts& start = facts();
    // These stay empty without a prior recordStartForRestart, so such a restart fails with
    // ERROR_FILE_NOT_FOUND.
    if (start.executable.empty() || start.directory.empty()) {
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    HANDLE self = GetCurrentProcess(), handle = nullptr;
    // GetCurrentProcess returns a pseudo-handle that means only "the calling process". Duplicating
    // it gives a real, inheritable handle with just the rights to wait on and query this process.
    if (!DuplicateHandle(self, self, self, &handle, SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0)) {
        error = GetLastError();
        return false;
    }
    bool started = create(handle, error);
    CloseHandle(handle);  // the new process has its own copy
    return started;
}

bool awaitRestartingProcess() {
    std::wstring name = wide(restart_names::kVariable);
    // With no buffer, the call returns the size including the NUL, or 0 when the variable is
    // absent.
    DWORD n = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (n == 0) return false;
    std::wstring value(n, L'\0');
    n = GetEnvironmentVariableW(name.c_str(), &value[0], n);
    value.resize(n);
    // Removed at once, so any process this one starts does not inherit the handle number.
    SetEnvironmentVariableW(name.c_str(), nullptr);
    wchar_t* end = nullptr;
    unsigned long long number = std::wcstoull(value.c_str(), &end, 10);
    // Rejects an empty value, trailing text and 0. For example, "1234" becomes handle 1234.
    if (value.empty() || *end != L'\0' || number == 0) return false;
    HANDLE handle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(number));
    // Only a process handle this process was given counts; the process it names is then the one that made it.
    if (GetProcessId(handle) == 0) return false;
    // Blocks until the old process has ended, then closes the inherited handle.
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
    return true;
}

}  // namespace platform
