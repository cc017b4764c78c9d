/*
 * Reads and writes directory-list environment variables through platform::DirectoryList, logging
 * the entries the list dropped and removing a variable whose list ends up empty.
 */
#include "paths/SearchPath.h"

#include "platform/PlatformEnvironment.h"
#include "platform/PlatformLibrary.h"
#include "report/Log.h"

void setSearchPathVariable(const std::string& name, const platform::DirectoryList& list) {
    for (const std::string& entry : list.leftOut())
        logDebug("search path entry %s left out: relative to the current directory", entry.c_str());
    // An inherited value whose entries were all dropped is removed rather than set to the empty
    // text.
    if (list.empty())
        platform::unsetEnvironmentVariable(name);
    else
        platform::setEnvironmentVariable(name, list.text());
}

platform::DirectoryList searchPathVariable(const std::string& name) {
    std::string value;
    platform::getEnvironmentVariable(name, value);
    return platform::DirectoryList(value);
}

void cleanInheritedSearchPaths() {
    for (const char* name : {"PATH", platform::kNativeLibraryPathVariable}) {
        std::string value;
        if (platform::getEnvironmentVariable(name, value)) setSearchPathVariable(name, platform::DirectoryList(value));
    }
}
