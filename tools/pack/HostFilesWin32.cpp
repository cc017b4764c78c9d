#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "HostFiles.h"

namespace pack {

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// "C:\x", "C:/x", "\\server\share" and "\x" (the current drive's root) do not depend on the current directory.
bool isAbsolutePath(const std::string& path) {
    if (!path.empty() && isPathSeparator(path[0])) return true;
    return path.size() > 2 && path[1] == ':' && isPathSeparator(path[2]);
}

// The builder's paths are ANSI texts, so the module name is asked for in the ANSI code page.
std::string builderExecutablePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::string(buffer.data(), length);
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

bool createUniqueFile(std::string& pattern) {
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    int fd = mkstemp(path.data());
    if (fd < 0) return false;
    _close(fd);
    pattern = path.data();
    return true;
}

bool setFileMode(const std::string& path, mode_t mode) {
    return _chmod(path.c_str(), mode & (_S_IREAD | _S_IWRITE)) == 0;
}

bool flushToDisk(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return flushed;
}

void flushDirectory(const std::string&) {}  // MOVEFILE_WRITE_THROUGH below covers the rename

bool replaceFile(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace pack
