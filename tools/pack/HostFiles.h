// What the builder needs from the file system of the machine it runs on (Linux, or Windows for zelto-pack.exe).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace pack {

// Whether `c` separates path parts on this host.
bool isPathSeparator(char c);
// Whether `path` does not depend on the current directory.
bool isAbsolutePath(const std::string& path);

// The builder's paths are UTF-8 text on both hosts. The host's own form of `path`: on Windows the UTF-16 the wide
// file functions take (throws PackError when `path` is not UTF-8 text), on Linux the bytes themselves.
std::filesystem::path hostPath(const std::string& path);
// A host path back as the builder's UTF-8 text.
std::string textPath(const std::filesystem::path& path);

struct FileStatus {
    bool regular = false;
    int64_t size = 0;
    mode_t mode = 0;  // permission bits
};
// The file's type, size and permission bits; false (with errno) when it cannot be asked.
bool fileStatus(const std::string& path, FileStatus& status);
// Removes the file; false when that fails.
bool removeFile(const std::string& path);

// The running builder's own file, where it looks for what ships beside it; empty when unknown.
std::string builderExecutablePath();

// Creates a new file from `pattern` (ending in "XXXXXX", replaced in place); false when it cannot.
bool createUniqueFile(std::string& pattern);
// Gives the file its permission bits (on Windows only the read-only bit follows them).
bool setFileMode(const std::string& path, mode_t mode);
// Writes the file's content to the disk; false when that fails.
bool flushToDisk(const std::string& path);
// Makes a finished rename durable where the host needs that; failures only lose durability.
void flushDirectory(const std::string& directory);
// Renames `from` over `to`, replacing it; false when that fails.
bool replaceFile(const std::string& from, const std::string& to);

}  // namespace pack
