/*
 * The Linux side of the host file layer. Paths already are the host's bytes, so they pass through
 * unchanged, and each function wraps one POSIX or C library call and reports success as a bool.
 * The durable-write calls fit together as follows: createUniqueFile makes the file, setFileMode
 * and flushToDisk finish it, replaceFile renames it into place, and flushDirectory makes that
 * rename durable.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "HostFiles.h"

namespace pack {

std::filesystem::path hostPath(const std::string& path) { return path; }

std::string textPath(const std::filesystem::path& path) { return path.string(); }

bool fileStatus(const std::string& path, FileStatus& status) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    status.regular = S_ISREG(info.st_mode);
    status.size = static_cast<int64_t>(info.st_size);
    // Keeps the setuid, setgid and sticky bits and the nine permission bits, and drops the
    // file-type bits, so the value can go straight back to chmod.
    status.mode = info.st_mode & 07777;
    return true;
}

bool removeFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool isPathSeparator(char c) { return c == '/'; }

bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string builderExecutablePath() {
    std::vector<char> buffer(4096);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink neither adds a NUL nor reports truncation. A result that fills all 4096 bytes may
    // be cut short, so it is treated as unknown, like an error (-1) or an empty result.
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return {};
    return std::string(buffer.data(), static_cast<size_t>(length));
}

bool createUniqueFile(std::string& pattern) {
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    // mkstemp replaces the XXXXXX in the writable copy and creates the file exclusively, so the
    // name did not exist before. The descriptor is closed at once because only the name is handed
    // back.
    int fd = mkstemp(path.data());
    if (fd < 0) return false;
    close(fd);
    pattern = path.data();
    return true;
}

bool setFileMode(const std::string& path, mode_t mode) { return chmod(path.c_str(), mode) == 0; }

bool flushToDisk(const std::string& path) {
    // fsync needs a descriptor and only the path is known here, so the file is reopened read-only
    // just to flush it.
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool flushed = fsync(fd) == 0;
    close(fd);
    return flushed;
}

void flushDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    // The result is ignored because a failure here only loses the rename's durability, not the
    // rename itself.
    fsync(fd);
    close(fd);
}

// On POSIX, std::rename replaces an existing `to` in one step.
bool replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace pack
