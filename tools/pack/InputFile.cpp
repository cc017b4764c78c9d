#include "InputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "PackError.h"

namespace pack {

namespace {

[[noreturn]] void failToOpen(const std::string& path, const std::string& what, const std::string& reason) {
    throw PackError("cannot open " + what + " '" + path + "': " + reason);
}

}  // namespace

InputFile openInputFile(const std::string& path, const std::string& what) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) failToOpen(path, what, std::strerror(errno));
    // A directory opens as a stream but reads as nothing; refuse it rather than pack an empty file.
    if (!S_ISREG(info.st_mode)) failToOpen(path, what, "not a regular file");
    InputFile file;
    file.stream.open(path, std::ios::binary);
    if (!file.stream) failToOpen(path, what, std::strerror(errno));
    file.size = static_cast<int64_t>(info.st_size);
    file.mode = info.st_mode & 07777;
    return file;
}

}  // namespace pack
