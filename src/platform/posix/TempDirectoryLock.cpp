#include <fcntl.h>
#include <unistd.h>

#include "platform/PlatformTempDirectoryLock.h"

namespace platform {
namespace {

int gInUse = -1;

}  // namespace

bool markTempDirectoryInUse(const std::string& directory) {
    std::string path = directory + "/" + kInUseFileName;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // An open-file-description lock belongs to this descriptor alone: the application closing
    // its own descriptors of the file (or the VM's record locks on it) cannot release it.
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &whole) != 0) {
        close(fd);
        return false;
    }
    gInUse = fd;  // open until the process ends, unless released
    return true;
}

void releaseTempDirectoryMark() {
    if (gInUse >= 0) close(gInUse);
    gInUse = -1;
}

}  // namespace platform
