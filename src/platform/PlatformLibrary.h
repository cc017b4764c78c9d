// The operating-system seam: the Java runtime's files and shared libraries.
#pragma once

#include <string>
#include <vector>

namespace platform {

extern const char* const kJavaExeName;       // "java.exe" or "java"
extern const char* const kJavawExeName;      // "javaw.exe", or empty where there is none
extern const char* const kExecutableSuffix;  // ".exe" or empty
// The desktop names a Java application's windows after the class at the bottom of its main thread's stack (the X11
// toolkit's WM_CLASS); Windows groups windows by the executable instead.
extern const bool kWindowClassFromMainFrame;
extern const char* const kNativeLibraryPathVariable;  // where native library directories go first

// The VM library files to try, in order, for one VM type below a bin directory.
std::vector<std::string> jvmLibraryCandidates(const std::string& binDirectory, const std::string& type);

// A library stays loaded for the life of the process.
void* loadLibrary(const std::string& path);
void* findSymbol(void* library, const char* name);

// The console output code page for the Java side; false when there is none to report.
bool consoleOutputCodePage(unsigned& codePage);

}  // namespace platform
