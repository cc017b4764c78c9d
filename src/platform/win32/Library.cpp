// The Java runtime's files, shared libraries and the environment on Windows.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "platform/PlatformEnvironment.h"
#include "platform/PlatformLibrary.h"
#include "platform/PlatformPath.h"

namespace platform {

const char* const kJavaExeName = "java.exe";
const char* const kJavawExeName = "javaw.exe";
const char* const kExecutableSuffix = ".exe";
const bool kWindowClassFromMainFrame = false;
const char* const kNativeLibraryPathVariable = "PATH";

std::vector<std::string> jvmLibraryCandidates(const std::string& binDirectory, const std::string& type) {
    return {binDirectory + "\\" + type + "\\jvm.dll"};
}

// With an absolute path the library's own dependencies are searched in its own
// directory first, not beside the launcher (the altered search wants backslashes).
void* loadLibrary(const std::string& path) {
    if (!isAbsolutePath(path)) return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    std::string native = path;
    std::replace(native.begin(), native.end(), '/', '\\');
    return reinterpret_cast<void*>(LoadLibraryExA(native.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

void* findSymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void setEnvironmentVariable(const std::string& name, const std::string& value) {
    SetEnvironmentVariableA(name.c_str(), value.c_str());
    _putenv((name + "=" + value).c_str());
}

// "NAME=" removes the runtime library's entry.
void unsetEnvironmentVariable(const std::string& name) {
    SetEnvironmentVariableA(name.c_str(), nullptr);
    _putenv((name + "=").c_str());
}

bool consoleOutputCodePage(unsigned& codePage) {
    codePage = GetConsoleOutputCP();
    return true;
}

std::vector<std::string> filesWithExtension(const std::string& directory, const std::string& extension) {
    std::vector<std::string> names;
    std::string pattern = directory + "\\*" + (extension[0] == '.' ? "" : ".") + extension;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(data.cFileName);
    while (FindNextFileA(search, &data));
    FindClose(search);
    return names;
}

}  // namespace platform
