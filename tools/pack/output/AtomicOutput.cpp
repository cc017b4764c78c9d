#include "output/AtomicOutput.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "HostFiles.h"
#include "PackError.h"

namespace pack {

namespace {

// A hidden name beside the target, so the rename stays within one file system.
std::string tempPattern(const std::string& target) {
    size_t slash = target.size();
    while (slash > 0 && !isPathSeparator(target[slash - 1])) --slash;
    return target.substr(0, slash) + "." + target.substr(slash) + ".zelto-pack-XXXXXX";
}

std::string createTempFile(const std::string& target) {
    std::string path = tempPattern(target);
    if (!createUniqueFile(path))
        throw PackError("cannot create a temporary file beside '" + target + "': " + std::strerror(errno));
    return path;
}

std::string directoryOf(const std::string& target) {
    size_t slash = target.size();
    while (slash > 0 && !isPathSeparator(target[slash - 1])) --slash;
    return slash == 0 ? "." : target.substr(0, slash);
}

}  // namespace

AtomicOutput::AtomicOutput(const std::string& target) : target_(target), temp_(createTempFile(target)) {
    out_.open(hostPath(temp_), std::ios::binary | std::ios::trunc);
    if (!out_) {
        removeFile(temp_);
        throw PackError("cannot open temporary file '" + temp_ + "' for writing");
    }
}

AtomicOutput::~AtomicOutput() {
    if (committed_) return;
    out_.close();
    removeFile(temp_);
}

void AtomicOutput::commit(mode_t mode) {
    out_.flush();
    out_.close();
    if (!out_) throw PackError("cannot write temporary file '" + temp_ + "'");
    if (!setFileMode(temp_, mode)) throw PackError("cannot set the mode of '" + temp_ + "': " + std::strerror(errno));
    // The content reaches the disk before the rename makes it the target, so a crash never leaves a target that is
    // complete by name but empty or cut.
    if (!flushToDisk(temp_)) throw PackError("cannot flush '" + temp_ + "' to disk: " + std::strerror(errno));
    if (!replaceFile(temp_, target_))
        throw PackError("cannot rename '" + temp_ + "' to '" + target_ + "': " + std::strerror(errno));
    committed_ = true;
    flushDirectory(directoryOf(target_));
}

}  // namespace pack
