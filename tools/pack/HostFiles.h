// What the builder needs from the file system of the machine it runs on (Linux, or Windows for zelto-pack.exe).
#pragma once

#include <sys/types.h>

#include <string>

namespace pack {

// Whether `c` separates path parts on this host.
bool isPathSeparator(char c);
// Whether `path` does not depend on the current directory.
bool isAbsolutePath(const std::string& path);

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
