// The Java runtime's files, shared libraries and the environment on POSIX systems.
#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>

#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformLibrary.h"
#include "platform/PlatformPath.h"
#include "platform/posix/Directories.h"

namespace platform {

const char* const kJavaExeName = "java";
const char* const kJavawExeName = "";
const char* const kExecutableSuffix = "";
const bool kWindowClassFromMainFrame = true;
// The VM reads it into java.library.path when it is created.
const char* const kNativeLibraryPathVariable = "LD_LIBRARY_PATH";

// Java 9 and later keep the library in lib/<type>, Java 8 in lib/amd64/<type>.
// A runtime made by jlink without its commands has no bin directory, and a
// path through a missing directory does not resolve: an existing home without
// bin is named directly.
std::vector<std::string> jvmLibraryCandidates(const std::string& binDirectory, const std::string& type) {
    std::string home = binDirectory + "/..";
    size_t cut = binDirectory.find_last_of('/');
    if (cut != std::string::npos && cut > 0 && !isDirectory(binDirectory) && isDirectory(binDirectory.substr(0, cut)))
        home = binDirectory.substr(0, cut);
    return {home + "/lib/" + type + "/libjvm.so", home + "/lib/amd64/" + type + "/libjvm.so"};
}

void* loadLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL); }

void* findSymbol(void* library, const char* name) { return dlsym(library, name); }

void setEnvironmentVariable(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
}

void unsetEnvironmentVariable(const std::string& name) { unsetenv(name.c_str()); }

namespace {
bool localeIsUtf8() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (getEnvironmentVariable(name, locale) && !locale.empty()) break;
    for (char& c : locale) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
}
}  // namespace

bool consoleOutputCodePage(unsigned& codePage) {
    codePage = 65001;
    return localeIsUtf8();
}

// Sorted, as the listing of an NTFS directory comes: the class path order must not
// depend on how the file system hashes names.
std::vector<std::string> filesWithExtension(const std::string& directory, const std::string& extension) {
    std::string suffix = (extension[0] == '.' ? "" : ".") + extension;
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : listDirectory(directory))
        if (entry.name.size() > suffix.size() &&
            entry.name.compare(entry.name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
