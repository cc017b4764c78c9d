// A directory test the POSIX files and the registry store share.
#pragma once

#include <string>

namespace platform {

// True when `path` names a directory (following links).
bool isDirectory(const std::string& path);

}  // namespace platform
