#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "HostFiles.h"
#include "PackError.h"

namespace pack {

// Every path crosses to the system as UTF-16 through the wide functions: the ANSI ones would lose or refuse every
// character outside the code page (an 'ä' under code page 936, a Cyrillic name under 1252).
std::filesystem::path hostPath(const std::string& path) {
    if (path.empty()) return {};
    int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0) throw PackError("the path '" + path + "' is not UTF-8 text");
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(), length);
    return wide;
}

std::string textPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}

bool fileStatus(const std::string& path, FileStatus& status) {
    struct _stat64 info {};
    if (_wstat64(hostPath(path).c_str(), &info) != 0) return false;
    status.regular = (info.st_mode & _S_IFMT) == _S_IFREG;
    status.size = static_cast<int64_t>(info.st_size);
    status.mode = static_cast<mode_t>(info.st_mode & 07777);
    return true;
}

bool removeFile(const std::string& path) { return _wremove(hostPath(path).c_str()) == 0; }

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// "C:\x", "C:/x", "\\server\share" and "\x" (the current drive's root) do not depend on the current directory.
bool isAbsolutePath(const std::string& path) {
    if (!path.empty() && isPathSeparator(path[0])) return true;
    return path.size() > 2 && path[1] == ':' && isPathSeparator(path[2]);
}

std::string builderExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return textPath(std::wstring(buffer.data(), length));
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

// The wide counterpart of mkstemp: a fresh name from the pattern, created only when no file has it yet.
bool createUniqueFile(std::string& pattern) {
    std::wstring base = hostPath(pattern).native();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::vector<wchar_t> path(base.begin(), base.end());
        path.push_back(L'\0');
        if (_wmktemp_s(path.data(), path.size()) != 0) return false;
        int fd = _wopen(path.data(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            _close(fd);
            pattern = textPath(std::wstring(path.data()));
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool setFileMode(const std::string& path, mode_t mode) {
    return _wchmod(hostPath(path).c_str(), mode & (_S_IREAD | _S_IWRITE)) == 0;
}

bool flushToDisk(const std::string& path) {
    HANDLE file = CreateFileW(hostPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return flushed;
}

void flushDirectory(const std::string&) {}  // MOVEFILE_WRITE_THROUGH below covers the rename

bool replaceFile(const std::string& from, const std::string& to) {
    return MoveFileExW(hostPath(from).c_str(), hostPath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace pack
