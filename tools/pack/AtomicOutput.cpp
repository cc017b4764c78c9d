#include "AtomicOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PackError.h"

namespace pack {

namespace {

// A hidden name beside the target, so the rename stays within one file system.
std::string tempPattern(const std::string& target) {
    size_t slash = target.rfind('/');
    std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return directory + "." + name + ".zelto-pack-XXXXXX";
}

std::string createTempFile(const std::string& target) {
    std::string pattern = tempPattern(target);
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    int fd = mkstemp(path.data());
    if (fd < 0)
        throw PackError("cannot create a temporary file beside '" + target + "': " + std::strerror(errno));
    close(fd);
    return path.data();
}

// The content reaches the disk before the rename makes it the target, so a crash never leaves a target that is
// complete by name but empty or cut.
void syncToDisk(const std::string& path, bool directory) {
    int fd = open(path.c_str(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0) {
        if (directory) return;  // a directory that cannot be opened only loses the extra durability
        throw PackError("cannot open '" + path + "' to flush it: " + std::strerror(errno));
    }
    int result = fsync(fd);
    int error = errno;
    close(fd);
    if (result != 0 && !directory) throw PackError("cannot flush '" + path + "' to disk: " + std::strerror(error));
}

std::string directoryOf(const std::string& target) {
    size_t slash = target.rfind('/');
    return slash == std::string::npos ? "." : target.substr(0, slash + 1);
}

}  // namespace

AtomicOutput::AtomicOutput(const std::string& target) : target_(target), temp_(createTempFile(target)) {
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        std::remove(temp_.c_str());
        throw PackError("cannot open temporary file '" + temp_ + "' for writing");
    }
}

AtomicOutput::~AtomicOutput() {
    if (committed_) return;
    out_.close();
    std::remove(temp_.c_str());
}

void AtomicOutput::commit(mode_t mode) {
    out_.flush();
    out_.close();
    if (!out_) throw PackError("cannot write temporary file '" + temp_ + "'");
    if (chmod(temp_.c_str(), mode) != 0)
        throw PackError("cannot set the mode of '" + temp_ + "': " + std::strerror(errno));
    syncToDisk(temp_, false);
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        throw PackError("cannot rename '" + temp_ + "' to '" + target_ + "': " + std::strerror(errno));
    committed_ = true;
    syncToDisk(directoryOf(target_), true);
}

}  // namespace pack
