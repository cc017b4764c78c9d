/*
 * Opens the builder's inputs after checking that each path is a regular file, and takes the size
 * and permission bits from that status. readWholeFile reads the whole stream and compares its
 * length with the recorded size, so a file whose length changed after the status call is reported
 * rather than packed.
 */
#include "input/InputFile.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "HostFiles.h"
#include "PackError.h"

namespace pack {

namespace {

[[noreturn]] void failToOpen(const std::string& path, const std::string& what, const std::string& reason) {
    throw PackError("cannot open " + what + " '" + path + "': " + reason);
}

}  // namespace

InputFile openInputFile(const std::string& path, const std::string& what) {
    FileStatus status;
    if (!fileStatus(path, status)) failToOpen(path, what, std::strerror(errno));
    // A directory opens as a stream but reads as nothing; refuse it rather than pack an empty file.
    if (!status.regular) failToOpen(path, what, "not a regular file");
    InputFile file;
    file.stream.open(hostPath(path), std::ios::binary);
    if (!file.stream) failToOpen(path, what, std::strerror(errno));
    // The size and mode come from the status taken before opening, not from the stream. This
    // recorded size is what readWholeFile checks the content against.
    file.size = status.size;
    file.mode = status.mode;
    return file;
}

std::string readWholeFile(const std::string& path, const std::string& what) {
    InputFile file = openInputFile(path, what);
    std::ostringstream content;
    content << file.stream.rdbuf();
    // Besides a stream error, any difference from the recorded size counts as a failed read,
    // whether the file is shorter or longer.
    if (file.stream.bad() || static_cast<int64_t>(content.str().size()) != file.size)
        throw PackError("cannot read " + what + " '" + path + "'");
    return content.str();
}

}  // namespace pack
