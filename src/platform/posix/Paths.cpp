// Path rules, directories and the temporary directory on POSIX systems.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "catalogue/TempDirectoryName.h"
#include "platform/Platform.h"
#include "platform/PlatformCacheDirectory.h"
#include "platform/PlatformDirectoryList.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformPath.h"
#include "platform/posix/LockDirectory.h"

// environ is the process's environment array as POSIX defines it, ended by a null pointer;
// environmentEntries walks it up to that pointer.
extern char** environ;

namespace platform {
namespace {

// False when the directory is gone or cannot be named.
bool workingDirectory(std::string& directory) {
    // Starts at 256 bytes and doubles while getcwd reports ERANGE (buffer too small): a
    // 300-character path fails at 256 and succeeds at 512. Any other errno, such as ENOENT for a
    // removed directory, ends the loop with false.
    std::string buffer(256, '\0');
    while (!getcwd(&buffer[0], buffer.size())) {
        if (errno != ERANGE) return false;
        buffer.resize(buffer.size() * 2);
    }
    // c_str() cuts the string at the NUL getcwd wrote, dropping the unused tail of the buffer.
    directory = buffer.c_str();
    return true;
}

// Falls back to "/" so that absolutePath always has an anchored base, even when the working
// directory is gone.
std::string currentDirectory() {
    std::string directory;
    return workingDirectory(directory) ? directory : "/";
}

}  // namespace

bool isAbsolutePath(const std::string& path) {
    // A leading double quote is skipped, so "\"/usr" counts as absolute just as "/usr" does; an
    // empty string or a lone quote does not.
    size_t start = !path.empty() && path[0] == '"' ? 1 : 0;
    return path.size() > start && path[start] == '/';
}

bool isRootPath(const std::string& path) { return path == "/" || path == "/."; }

bool isAbsoluteSearchArgument(const std::string& argument) { return isAbsolutePath(argument); }

bool separatesDirectoryList(char c) { return c == ':' || c == ';'; }

bool isAnchoredDirectory(const std::string& entry) { return !entry.empty() && entry[0] == '/'; }

// Lexical, like GetFullPathName: symbolic links are not followed.
std::string absolutePath(const std::string& path) {
    // A relative path is joined onto the working directory, then the whole string is split at '/'
    // and rebuilt. With the working directory /home/u, "a/./b/../c/" gives /home/u/a/./b/../c/;
    // "." is dropped and ".." pops "b", giving /home/u/a/c/.
    std::string full = path.empty() || path[0] != '/' ? currentDirectory() + "/" + path : path;
    std::vector<std::string> parts;
    size_t start = 0;
    // "<=" lets the component after the last slash be handled; empty components from "//" or a
    // trailing slash are skipped.
    while (start <= full.size()) {
        size_t end = full.find('/', start);
        if (end == std::string::npos) end = full.size();
        std::string part = full.substr(start, end - start);
        if (part == "..") {
            // ".." at the root is dropped, so "/.." yields "/".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    // An empty result stands for the root; a trailing slash in the input is kept in the output.
    if (result.empty() || full.back() == '/') result += "/";
    return result;
}

// File names are case-sensitive here: nothing is lower-cased.
std::string lowerCaseLetters(const std::string& path, bool* lossless) {
    *lossless = true;
    // lossless stays true because nothing is changed.
    return path;
}

namespace {

// A POSIX time as Windows counts file times, which the shared code compares.
uint64_t fileTimeOf(const timespec& time) {
    // The seconds are shifted to the 1601 epoch and scaled to 100-nanosecond ticks, so tv_sec 0
    // gives 116444736000000000; nanoseconds are truncated to whole ticks.
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ULL;
    return (static_cast<uint64_t>(time.tv_sec) + kSecondsFrom1601To1970) * 10000000ULL +
           static_cast<uint64_t>(time.tv_nsec) / 100;
}

}  // namespace

// stat follows symbolic links, so a dangling link counts as not found; lastWriteTime may be null
// when only existence matters.
bool findFile(const std::string& path, uint64_t* lastWriteTime) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    if (lastWriteTime) *lastWriteTime = fileTimeOf(st.st_mtim);
    return true;
}

uint64_t currentFileTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return fileTimeOf(now);
}

// The mode is still reduced by the process umask, while makePrivateDirectory's 0700 grants only
// the owner; both fail when the name already exists.
bool makeDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool makePrivateDirectory(const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }

bool removeDirectory(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool deleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool setCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

// Empty when the working directory cannot be named, unlike currentDirectory, which falls back to
// "/".
std::u16string currentDirectoryWide() {
    std::string directory;
    return workingDirectory(directory) ? fileTextToUtf16(directory) : std::u16string();
}

std::vector<DirectoryEntry> listDirectory(const std::string& directory) {
    std::vector<DirectoryEntry> entries;
    DIR* dir = opendir(directory.c_str());
    if (!dir) return entries;
    // lstat reports a symbolic link as a link, not as the directory it points to; an entry whose
    // lstat fails is listed as neither. Entries keep readdir's order.
    std::string prefix = directory.back() == '/' ? directory : directory + "/";
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        bool found = lstat((prefix + name).c_str(), &st) == 0;
        entries.push_back({name, found && S_ISDIR(st.st_mode), found && S_ISLNK(st.st_mode)});
    }
    closedir(dir);
    return entries;
}

std::vector<std::string> namesStartingWith(const std::string& directory, const std::string& prefix) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.c_str());
    if (!dir) return names;
    // Only the first prefix.size() bytes are compared, case-sensitively; an empty prefix matches
    // every entry, "." and ".." included.
    while (dirent* entry = readdir(dir))
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

std::string systemTempPath() {
    std::string dir;
    // An unset or empty TMPDIR gives /tmp/; either way the result ends in a slash.
    if (!getEnvironmentVariable("TMPDIR", dir) || dir.empty()) return "/tmp/";
    return dir.back() == '/' ? dir : dir + "/";
}

std::string homeDirectory() {
    std::string home;
    getEnvironmentVariable("HOME", home);
    return home;
}

const bool kTempDirectoryIsPerUser = false;

// The lock files' directory: owner-checked, never another user's or shared.
bool privateDirectory(std::string& directory) {
    directory = lock_files::directory();
    return !directory.empty();
}

bool longPathOf(const std::string& path, std::string& longForm) {
    struct stat st;
    // No conversion is needed here: the path comes back as given once stat confirms it exists.
    if (stat(path.c_str(), &st) != 0) return false;
    longForm = path;
    return true;
}

bool userTempDirectory(const std::string& base, std::string& own) {
    own = base;
    while (own.size() > 1 && own.back() == '/') own.pop_back();
    // Trailing slashes are stripped except for a lone "/", then a fixed prefix and the effective
    // uid are appended: base "/tmp/" with euid 1000 gives /tmp/<prefix>1000, and base "/" gives
    // /<prefix>1000. lock_files::usableDirectory decides whether the result may be used.
    own += (own == "/" ? "" : "/") + std::string("zelto-") + std::to_string(geteuid());
    return lock_files::usableDirectory(own);
}

// The home directory's cache comes last: another user can take a name in /tmp
// and /var/tmp first, never there.
std::vector<TempCandidate> tempDirFallbacks() {
    std::vector<TempCandidate> candidates = {{"/tmp", false}, {"/var/tmp", false}};
    std::string cache = lock_files::homeCacheDirectory();
    if (!cache.empty()) candidates.push_back({cache, false});
    return candidates;
}

bool createTempFile(const std::string& directory, const std::string& prefix, std::string& path) {
    std::string name = directory;
    if (name.empty() || name.back() != '/') name += '/';
    name += prefix + "XXXXXX" + temp_name::kFileEnding;
    // mkstemps fills the six X's and leaves the ending untouched; its length is sizeof kFileEnding
    // - 1 (the array minus its NUL). The file is created exclusively and its descriptor closed at
    // once, so an empty file's name is returned.
    int fd = mkstemps(&name[0], static_cast<int>(sizeof temp_name::kFileEnding - 1));
    if (fd < 0) return false;
    close(fd);
    path = name;
    return true;
}

std::vector<std::string> environmentEntries() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) entries.push_back(*entry);
    return entries;
}

FileHandle createFileForWrite(const std::string& path) {
    // O_TRUNC empties an existing file, a new one gets 0600 (before umask), and O_CLOEXEC keeps
    // the descriptor out of exec'd programs.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return fd < 0 ? kNoFile : fd;
}

int64_t writeFile(FileHandle file, const void* buffer, size_t count) {
    // A single write call: a short write returns fewer bytes than count without retrying, and an
    // error becomes -1.
    ssize_t n = write(static_cast<int>(file), buffer, count);
    return n < 0 ? -1 : n;
}

namespace {

// Writes the bytes and closes the file; false, with `error` set, unless all got there.
bool writeAndClose(int fd, const std::string& bytes, uint32_t& error) {
    // Anything short of the full count fails. errno from the write is recorded first, and a close
    // error replaces it only when the write succeeded, so the first failure is the one reported.
    bool whole = writeFile(fd, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
    if (!whole) error = static_cast<uint32_t>(errno);
    if (close(fd) != 0 && whole) {
        error = static_cast<uint32_t>(errno);
        whole = false;
    }
    return whole;
}

NewFileResult writeInPlace(const std::string& path, const std::string& bytes, uint32_t& error) {
    // O_EXCL makes the create fail with EEXIST when the name exists, the same result link() gives
    // in writeNewFile.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = static_cast<uint32_t>(errno);
        return NewFileResult::NotCreated;
    }
    return writeAndClose(fd, bytes, error) ? NewFileResult::Written : NewFileResult::NotWritten;
}

}  // namespace

// Nothing keeps a reader from opening a new file before its bytes are there:
// they go to a temporary file beside it, which then gets the name by a hard
// link. Like an exclusive create, link() fails when the name exists. A file
// system without hard links gets the file written in place.
NewFileResult writeNewFile(const std::string& path, const std::string& bytes, uint32_t& error) {
    // The temporary sits in the same directory as path, which keeps both names on one file system,
    // as link() needs.
    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(&temporary[0], O_CLOEXEC);
    // When the temporary cannot be created, the file is written in place with an exclusive create
    // instead.
    if (fd < 0) return writeInPlace(path, bytes, error);
    if (!writeAndClose(fd, bytes, error)) {
        unlink(temporary.c_str());
        return NewFileResult::NotWritten;
    }
    int linked = link(temporary.c_str(), path.c_str());
    // errno is saved before unlink can overwrite it. The temporary name is removed either way;
    // after a successful link the bytes stay reachable under path.
    int linkError = errno;
    unlink(temporary.c_str());
    if (linked == 0) return NewFileResult::Written;
    // A link failure other than EEXIST retries by writing in place; EEXIST means the name already
    // exists and is reported as NotCreated.
    if (linkError != EEXIST) return writeInPlace(path, bytes, error);
    error = static_cast<uint32_t>(linkError);
    return NewFileResult::NotCreated;
}

}  // namespace platform
