// The user's own configuration files on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PlatformEnvironment.h"
#include "platform/PlatformUserConfig.h"

namespace platform {

namespace {

// Writable by someone other than the owner (root may write anything anyway).
bool othersMayWrite(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// The directory that holds `path`: its owner and mode decide whether another user could have replaced the file.
bool directoryIsSafe(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
    struct stat st;
    if (stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (st.st_uid != geteuid() && st.st_uid != 0) return false;
    return !othersMayWrite(st) || (st.st_mode & S_ISVTX) != 0;
}

}  // namespace

std::string userConfigDirectory() {
    std::string directory;
    if (getEnvironmentVariable("XDG_CONFIG_HOME", directory) && !directory.empty() && directory[0] == '/')
        return directory;
    std::string home;
    if (!getEnvironmentVariable("HOME", home) || home.empty() || home[0] != '/') return {};
    return home + "/.config";
}

std::FILE* openUserConfigFile(const std::string& path, bool& refused) {
    refused = false;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        struct stat st;
        refused = lstat(path.c_str(), &st) == 0;  // there, but a link or unreadable
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || othersMayWrite(st) ||
        !directoryIsSafe(path)) {
        close(fd);
        refused = true;
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "r");
    if (!file) close(fd);
    return file;
}

}  // namespace platform
