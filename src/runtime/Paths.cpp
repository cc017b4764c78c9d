/*
 * Resolves launcher paths. A relative path is taken against the executable's directory, made
 * absolute, optionally lower-cased and cleared of doubled backslashes. The file also tests whether
 * paths exist, resolves ';' lists entry by entry, and checks whether a directory accepts a new
 * subdirectory.
 */
#include "runtime/Paths.h"

#include "config/ExePath.h"
#include "platform/Platform.h"
#include "platform/PlatformPath.h"
#include "runtime/TextList.h"

void lowerCasePath(std::string& path) {
    bool lossless = false;
    std::string lowered = platform::lowerCaseLetters(path, &lossless);
    // The lowered text replaces the path only when the platform reports the lowering lossless;
    // otherwise the path keeps its case.
    if (lossless) path = lowered;
}

bool isRelativePath(const std::string& path) { return !platform::isAbsolutePath(path); }

const std::string& exeDirectory() {
    static const std::string directory = [] {
        std::string full = platform::absolutePath(exePath());
        // The trailing separator is kept, so a relative path can be appended directly. With no
        // separator, rfind gives npos, adding one wraps to 0, and the result is empty.
        return full.substr(0, full.rfind(platform::kPathSeparator) + 1);
    }();
    return directory;
}

std::string resolveAppPath(const std::string& path) {
    std::string resolved = isRelativePath(path) ? exeDirectory() + path : path;
    collapseBackslashes(resolved);
    return resolved;
}

std::string fullPath(const std::string& path, bool keepCase) {
    std::string full = platform::absolutePath(resolveAppPath(path));
    if (!keepCase) lowerCasePath(full);
    collapseBackslashes(full);
    return full;
}

// Unlike fullPath, this takes a relative path against the current directory rather than the
// executable's, and it lower-cases whenever the lowering is lossless.
std::string openedFileIdentity(const std::string& path) {
    std::string full = platform::absolutePath(path);
    lowerCasePath(full);
    collapseBackslashes(full);
    return full;
}

bool fileExists(const std::string& path, uint64_t* lastWriteTime) { return platform::findFile(path, lastWriteTime); }

// A root path counts as existing without a file search.
bool pathExists(const std::string& path) { return platform::isRootPath(path) || fileExists(path); }

std::string resolvePathList(const std::string& list) {
    std::string resolved;
    for (const std::string& entry : splitList(list)) {
        // splitList drops empty entries, so 'a;;b' gives two resolved entries joined by one ';'.
        if (!resolved.empty()) resolved += ';';
        resolved += resolveAppPath(entry);
    }
    return resolved;
}

// The probe carries the process id: with one shared name, simultaneous starts
// removed each other's probe and took a writable directory for a read-only one.
bool isDirWritable(const std::string& directory) {
    std::string probe =
        directory + platform::kPathSeparator + "zto_w_testdir_" + std::to_string(platform::currentProcessId());
    // A leftover probe with the same name is removed first so the create can succeed. The
    // directory counts as writable only if the probe was created and then found.
    platform::removeDirectory(probe);
    if (!platform::makeDirectory(probe)) return false;
    bool found = pathExists(probe);
    platform::removeDirectory(probe);
    return found;
}
