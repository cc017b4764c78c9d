#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/PlatformTempDirectoryLock.h"

namespace platform {
namespace {

int gInUse = -1;

// The process's start time (clock ticks since boot, the 22nd field of /proc/self/stat): with the pid it names this
// process alone, also once the pid is reused. Empty where there is no /proc.
std::string ownStartTime() {
    std::FILE* stat = std::fopen("/proc/self/stat", "re");
    if (!stat) return {};
    std::string text;
    for (int c; (c = std::fgetc(stat)) != EOF;) text += static_cast<char>(c);
    std::fclose(stat);
    size_t at = text.rfind(')');  // the command name before it may hold blanks and parentheses
    if (at == std::string::npos) return {};
    for (int field = 2; field < 22 && at != std::string::npos; ++field) at = text.find(' ', at + 1);
    if (at == std::string::npos) return {};
    size_t end = text.find(' ', at + 1);
    return text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

// An open-file-description lock belongs to this descriptor alone: the application closing its own descriptors of
// the file (or the VM's record locks on it) cannot release it. A system without such locks gets a classic record
// lock, which the same kind of probe sees while it holds.
bool lockWhole(int fd) {
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &whole) == 0) return true;
    whole.l_pid = 0;
    return fcntl(fd, F_SETLK, &whole) == 0;
}

}  // namespace

bool markTempDirectoryInUse(const std::string& directory) {
    std::string path = directory + "/" + kInUseFileName;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool locked = lockWhole(fd);
    // The owner, for a clean-up that finds the lock free (a classic lock an application's close released, or
    // none at all): a directory whose owner still runs is left alone.
    std::string owner = std::to_string(getpid()) + " " + ownStartTime() + "\n";
    bool recorded = write(fd, owner.data(), owner.size()) == static_cast<ssize_t>(owner.size());
    gInUse = fd;  // open until the process ends, unless released
    return locked || recorded;
}

void releaseTempDirectoryMark() {
    if (gInUse >= 0) close(gInUse);
    gInUse = -1;
}

}  // namespace platform
