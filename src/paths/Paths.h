// Path operations on 8-bit paths: resolution against the executable's
// directory, normalisation and existence tests.
#pragma once

#include <cstdint>
#include <string>

// Lower-cases A to Z; a path that would lose characters stays as it is.
void lowerCasePath(std::string& path);
bool isRelativePath(const std::string& path);
// The executable's directory with its trailing separator; computed once.
const std::string& exeDirectory();
// The path, prefixed by the executable's directory when relative, separators collapsed.
std::string resolveAppPath(const std::string& path);
// The absolute, normalised path; lower-cased unless `keepCase`.
std::string fullPath(const std::string& path, bool keepCase);
// What names a file as the file functions open it: the path made absolute
// against the current directory, lower-cased where names ignore case.
std::string openedFileIdentity(const std::string& path);
// True for an existing file or directory; its last-write time (FILETIME ticks) when asked.
bool fileExists(const std::string& path, uint64_t* lastWriteTime = nullptr);
// Like fileExists, but a root is always there without asking the file system.
bool pathExists(const std::string& path);
// Each non-empty ';'-separated entry resolved with resolveAppPath, joined by ';'.
std::string resolvePathList(const std::string& list);
// True when a sub-directory can be created in the directory.
bool isDirWritable(const std::string& directory);
