// Files on Windows.
#include <windows.h>

#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformFile.h"

namespace platform {
namespace {

HANDLE toHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

bool isDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A suffix that differs between processes and between tries in one process.
std::string uniqueSuffix(unsigned attempt) {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    unsigned long long mix = counter.QuadPart ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
                             (attempt * 0x9E3779B97F4A7C15ULL);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 8; ++i, mix /= 36) suffix += digits[mix % 36];
    return suffix;
}

}  // namespace

FileHandle openFileForRead(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return kNoFile;
    return reinterpret_cast<FileHandle>(h);
}

// There is no /proc/self/exe: the file is opened by its path.
FileHandle openOwnExecutable(const std::string& path) { return openFileForRead(path); }

bool seekFile(FileHandle file, int64_t offset) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return offset >= 0 && SetFilePointerEx(toHandle(file), distance, nullptr, FILE_BEGIN);
}

int64_t readFile(FileHandle file, void* buffer, size_t count) {
    DWORD done = 0;
    if (count > 0x7fffffff) count = 0x7fffffff;
    if (!ReadFile(toHandle(file), buffer, static_cast<DWORD>(count), &done, nullptr)) return -1;
    return done;
}

int64_t fileSize(FileHandle file) {
    LARGE_INTEGER size;
    return GetFileSizeEx(toHandle(file), &size) ? size.QuadPart : -1;
}

void closeFile(FileHandle file) { CloseHandle(toHandle(file)); }

// Like _tempnam("c:\\", "tvk_nlog_"): the TMP directory when it exists, else the
// root of drive C; the name is created here with create-new semantics.
std::string createUniqueLogFile() {
    std::string directory;
    if (!getEnvironmentVariable("TMP", directory) || directory.empty() || !isDirectory(directory)) directory = "c:\\";
    if (directory.back() != '\\' && directory.back() != '/') directory += '\\';
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string path = directory + "tvk_nlog_" + uniqueSuffix(attempt);
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return path;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

const char* logFallbackPath() { return "c:\\tvk_nlog"; }

std::FILE* openLogFile(const std::string& path, bool append) { return std::fopen(path.c_str(), append ? "a" : "w"); }

// A long form that the ANSI code page cannot write shows '?' for the lost
// characters and names no file: the given (short) path, which does, is kept.
std::string longPathName(const std::string& path) {
    DWORD n = GetLongPathNameA(path.c_str(), nullptr, 0);
    if (n == 0) return path;
    std::string out(n, '\0');
    n = GetLongPathNameA(path.c_str(), &out[0], n);
    if (n == 0 || n >= out.size()) return path;
    out.resize(n);
    if (out.find('?') != std::string::npos && path.find('?') == std::string::npos) return path;
    return out;
}

}  // namespace platform
