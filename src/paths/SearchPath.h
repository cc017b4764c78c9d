// Directory lists in the environment (PATH, LD_LIBRARY_PATH). An empty entry
// means the current directory to the dynamic loader and to the Java VM, and a
// relative one a directory below it: files planted where the user happens to
// start from would be loaded. Such entries are never passed on.
#pragma once

#include <string>
#include <vector>

// `front`, then the entries of `inherited` (split at `separator`), then `back`,
// joined by `separator`; empty and relative entries are left out (and logged).
std::string joinSearchPath(const std::vector<std::string>& front, const std::string& inherited,
                           const std::vector<std::string>& back, char separator);
// Sets the variable to the list, or removes it when the list is empty.
void setSearchPathVariable(const std::string& name, const std::string& list);
