// The operating-system seam: path rules, directories and the temporary directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Path rules of the platform.
bool isAbsolutePath(const std::string& path);  // after one optional leading double quote
bool isRootPath(const std::string& path);      // a drive root ("X:\", "X:\.", "X:\.\.") or "/", "/."
// The absolute test of a JVM search entry's argument: on Windows a drive letter
// and colon, or two leading backslashes; elsewhere as isAbsolutePath.
bool isAbsoluteSearchArgument(const std::string& argument);
std::string absolutePath(const std::string& path);  // absolute, "." and ".." resolved
// Lower-cases the letters A to Z; the empty text when some character would be lost.
std::string lowerCaseLetters(const std::string& path, bool* lossless);

// Finds a file or directory; its last-write time as 100-ns ticks since 1601 (FILETIME).
bool findFile(const std::string& path, uint64_t* lastWriteTime);
bool makeDirectory(const std::string& path);  // false when it exists or cannot be made
// Like makeDirectory, for this user alone: mode 0700, or on Windows an
// owner-only security descriptor that what is created inside inherits.
bool makePrivateDirectory(const std::string& path);
bool removeDirectory(const std::string& path);
bool deleteFile(const std::string& path);
bool setCurrentDirectory(const std::string& path);
// The process's current directory in UTF-16; empty when the system cannot give it.
std::u16string currentDirectoryWide();

struct DirectoryEntry {
    std::string name;
    bool isDirectory;
    bool isLink = false;  // a symbolic link, junction or other reparse point: never entered
};
// The entries directly inside a directory, without "." and "..".
std::vector<DirectoryEntry> listDirectory(const std::string& directory);
// The names directly inside a directory that begin with `prefix` (no file attributes read).
std::vector<std::string> namesStartingWith(const std::string& directory, const std::string& prefix);
// Names of the files in a directory whose name ends with "." + extension, in
// the directory's listing order.
std::vector<std::string> filesWithExtension(const std::string& directory, const std::string& extension);

// The system's temporary directory (ending with a separator), or empty.
std::string systemTempPath();
// The user's home directory, for a system without a temporary directory.
std::string homeDirectory();
// A directory that only this user can write, for files that another user must
// not create first (the hand-over file). False where there is none, or where the
// temporary directory is already the user's own (Windows: %TEMP% is per user).
bool privateDirectory(std::string& directory);
// True where the system's temporary directory belongs to the user alone (Windows' %TEMP%).
extern const bool kTempDirectoryIsPerUser;
// The long form of a path; false when the path has none (for example, missing).
bool longPathOf(const std::string& path, std::string& longForm);

// Where this user's temporary files go inside a temporary directory: where such
// directories are shared by all users (POSIX /tmp), the sub-directory
// "zelto-<uid>", this user's alone (made mode 0700; refused when it is a
// symbolic link, another user's or writable by others, as the lock directory
// is), so that nobody else can plant names beside the launcher's files; on
// Windows the directory itself, since %TEMP% is per user already.
bool userTempDirectory(const std::string& base, std::string& own);

// Places to try, in order, when the system's temporary directory is not usable.
struct TempCandidate {
    std::string directory;
    bool createIfParentWritable;  // made first, only when its parent is writable
};
std::vector<TempCandidate> tempDirFallbacks();

// Creates a new, empty file "<prefix>XXXX.tmp" with a unique name in `directory`.
bool createTempFile(const std::string& directory, const std::string& prefix, std::string& path);

}  // namespace platform
