#include "paths/Paths.h"

#include "config/ExePath.h"
#include "paths/Unpredictable.h"
#include "platform/Platform.h"
#include "platform/PlatformPath.h"
#include "text/TextList.h"

void lowerCasePath(std::string& path) {
    bool lossless = false;
    std::string lowered = platform::lowerCaseLetters(path, &lossless);
    if (lossless) path = lowered;
}

bool isRelativePath(const std::string& path) { return !platform::isAbsolutePath(path); }

const std::string& exeDirectory() {
    static const std::string directory = [] {
        std::string full = platform::absolutePath(exePath());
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

std::string openedFileIdentity(const std::string& path) {
    std::string full = platform::absolutePath(path);
    lowerCasePath(full);
    collapseBackslashes(full);
    return full;
}

bool fileExists(const std::string& path, uint64_t* lastWriteTime) { return platform::findFile(path, lastWriteTime); }

bool pathExists(const std::string& path) { return platform::isRootPath(path) || fileExists(path); }

std::string resolvePathList(const std::string& list) {
    std::string resolved;
    for (const std::string& entry : splitList(list)) {
        if (!resolved.empty()) resolved += ';';
        resolved += resolveAppPath(entry);
    }
    return resolved;
}

namespace {

const char kProbePrefix[] = "zto_w_testdir_";

// Probes are named "zto_w_testdir_<pid>" or "zto_w_testdir_<pid>_<suffix>";
// the ones of processes that have gone are removed. Another user's cannot be
// removed and are left alone.
void removeStaleProbes(const std::string& directory) {
    const size_t prefixLength = sizeof kProbePrefix - 1;
    for (const std::string& name : platform::namesStartingWith(directory, kProbePrefix)) {
        if (name.compare(0, prefixLength, kProbePrefix) != 0) continue;
        size_t end = name.find('_', prefixLength);
        std::string digits =
            name.substr(prefixLength, end == std::string::npos ? std::string::npos : end - prefixLength);
        if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        unsigned long long pid = std::stoull(digits);
        if (pid > 0xffffffffULL || platform::processRunning(static_cast<uint32_t>(pid))) continue;
        platform::removeDirectory(directory + platform::kPathSeparator + name);
    }
}

}  // namespace

// The probe carries the process id, so that simultaneous starts never remove
// each other's, and an unpredictable suffix, so that nobody can create it
// first and make the directory look unwritable.
bool isDirWritable(const std::string& directory) {
    removeStaleProbes(directory);
    std::string probe = directory + platform::kPathSeparator + kProbePrefix +
                        std::to_string(platform::currentProcessId()) + "_" + unpredictableLetters(12);
    // Private: under an open umask another user could otherwise drop a file in
    // it, and a probe that cannot be removed stays behind for good.
    if (!platform::makePrivateDirectory(probe)) return false;
    bool found = pathExists(probe);
    platform::removeDirectory(probe);
    return found;
}
