// Directory lists in the environment (PATH, LD_LIBRARY_PATH). They are set only
// from a platform::DirectoryList, which holds no empty or relative entry.
#pragma once

#include <string>

#include "platform/PlatformDirectoryList.h"

// Sets the variable to the list, or removes it when the list is empty; logs
// what the list left out.
void setSearchPathVariable(const std::string& name, const platform::DirectoryList& list);
// The variable's current value as a clean list (empty when unset).
platform::DirectoryList searchPathVariable(const std::string& name);
// Passes the inherited PATH and native library variable through the clean list,
// so that every child (the unpack tool, the version probe) and the VM get no
// entry that searches the current directory, whoever set them. An unset
// variable stays unset.
void cleanInheritedSearchPaths();
