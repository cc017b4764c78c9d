// The operating-system seam: the user's own configuration files.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The user's configuration directory: on Linux $XDG_CONFIG_HOME when it is an
// absolute path, else $HOME/.config; on Windows %APPDATA%. Empty when there is none.
std::string userConfigDirectory();

// Opens a configuration file of the user's for reading as text, but only one that
// no other user can have written: on POSIX systems a regular file, not reached
// through a symbolic link, owned by this user and writable by no one else, in a
// directory that no other user can write. Null when there is no such file;
// `refused` is true when a file is there but fails those checks.
std::FILE* openUserConfigFile(const std::string& path, bool& refused);

}  // namespace platform
