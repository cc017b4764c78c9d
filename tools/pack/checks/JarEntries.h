// The names stored in a jar or zip file, read from its central directory.
#pragma once

#include <set>
#include <string>

namespace pack {

// False when the file cannot be read or is no zip archive.
bool readJarEntryNames(const std::string& path, std::set<std::string>& names);

}  // namespace pack
