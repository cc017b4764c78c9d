// Files on POSIX systems.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformFile.h"
#include "platform/posix/Directories.h"

namespace platform {

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileHandle openFileForRead(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd < 0 ? kNoFile : fd;
}

// Negative offsets are refused; success needs lseek to land exactly on the offset.
bool seekFile(FileHandle file, int64_t offset) {
    return offset >= 0 && lseek(static_cast<int>(file), static_cast<off_t>(offset), SEEK_SET) == offset;
}

int64_t readFile(FileHandle file, void* buffer, size_t count) {
    size_t done = 0;
    auto* bytes = static_cast<char*>(buffer);
    // One logical read: short reads from signals or pipes are continued.
    while (done < count) {
        ssize_t n = read(static_cast<int>(file), bytes + done, count - done);
        // An error after some bytes returns the count so far; -1 comes only when nothing was read.
        if (n < 0) return done > 0 ? static_cast<int64_t>(done) : -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

// The path is ignored: the kernel's link names the running image.
FileHandle openOwnExecutable(const std::string&) {
    int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    return fd < 0 ? kNoFile : fd;
}

int64_t fileSize(FileHandle file) {
    struct stat st;
    return fstat(static_cast<int>(file), &st) == 0 ? st.st_size : -1;
}

void closeFile(FileHandle file) { close(static_cast<int>(file)); }

// TMPDIR counts only when set, non-empty and a directory. mkstemp creates the file exclusively
// with mode 0600, and only its path is returned, with the file closed.
std::string createUniqueLogFile() {
    std::string directory;
    if (!getEnvironmentVariable("TMPDIR", directory) || directory.empty() || !isDirectory(directory))
        directory = "/tmp";
    // The slash is added only when missing: "/var/tmp" gives "/var/tmp/tvk_nlog_XXXXXX".
    if (directory.back() != '/') directory += '/';
    std::string path = directory + "tvk_nlog_XXXXXX";
    int fd = mkstemp(&path[0]);
    if (fd < 0) return {};
    close(fd);
    return path;
}

const char* logFallbackPath() { return "/tmp/tvk_nlog"; }

// Without O_NONBLOCK a FIFO planted at the path would hold the start in open()
// for ever; a second link would let the log overwrite the file it also names.
std::FILE* openLogFile(const std::string& path, bool append) {
    int fd = open(path.c_str(),
                  O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0), 0600);
    if (fd < 0) return nullptr;
    struct stat st;
    // O_TRUNC is left out of open: emptying waits until the file proves regular, singly linked and
    // owned by this user, so a file failing the checks keeps its contents.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != geteuid() ||
        (!append && ftruncate(fd, 0) != 0)) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, append ? "a" : "w");
    // fdopen owns the descriptor only on success, so a failure closes it here.
    if (!file) close(fd);
    return file;
}

// There is no short-name form to expand here; the path comes back unchanged.
std::string longPathName(const std::string& path) { return path; }

}  // namespace platform
