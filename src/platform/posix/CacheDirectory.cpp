// The payload cache's directories on POSIX systems, checked as the lock directory is.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PlatformCacheDirectory.h"
#include "platform/posix/LockDirectory.h"

namespace platform {

// Both levels go through usableDirectory, which creates a missing one with mode 0700 and refuses a
// symbolic link, another user's directory or a group- or world-writable one; any refusal yields
// the empty string.
std::string payloadCacheDirectory() {
    std::string base = lock_files::homeCacheDirectory();
    // Whoever may change the zelto level could swap the cache level under it.
    if (base.empty() || !lock_files::usableDirectory(base)) return {};
    std::string cache = base + "/cache";
    return lock_files::usableDirectory(cache) ? cache : std::string();
}

// lstat, not stat: a symbolic link to a private directory fails the test.
bool isOwnPrivateDirectory(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool restrictToOwner(const std::string& path) { return chmod(path.c_str(), S_IRUSR | S_IWUSR) == 0; }

bool isOwnPrivateFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// rename replaces an existing target in one step.
bool systemRenamePath(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }

int64_t regularFileSize(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

// Null times set both the access and the modification time to now; a symbolic link is touched
// itself, not its target.
bool touchFile(const std::string& path) { return utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW) == 0; }

// Only a symbolic link is removed; anything else, or a missing path, gives false and is left
// alone.
bool removeLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && unlink(path.c_str()) == 0;
}

}  // namespace platform
