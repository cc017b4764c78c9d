#include "AtomicOutput.h"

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
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        throw PackError("cannot rename '" + temp_ + "' to '" + target_ + "': " + std::strerror(errno));
    committed_ = true;
}

}  // namespace pack
