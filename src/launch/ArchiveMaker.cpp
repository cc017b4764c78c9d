#include "launch/ArchiveMaker.h"

#include "paths/PathIn.h"
#include "payload/CacheEntryName.h"
#include "payload/OldCaches.h"
#include "platform/Platform.h"
#include "platform/PlatformCacheDirectory.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformProcess.h"
#include "report/Log.h"
#include "text/Sha256.h"

namespace {

// flag, entry, fresh, java, at least one option
constexpr size_t kLeastArguments = 5;
constexpr const char* kCreateLog = "create.log";
// The archive's header and the first of its contents: cheap to read at every start, and what damage shows in.
constexpr size_t kFingerprintBytes = 64 * 1024;

std::string parentOf(const std::string& path) {
    size_t cut = path.find_last_of(platform::kPathSeparator);
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string nameOf(const std::string& path) {
    size_t cut = path.find_last_of(platform::kPathSeparator);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Windows starts a command line: every argument quoted, as its C runtime splits them back.
std::string quotedCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        line += '"';
        size_t backslashes = 0;
        for (char c : argument) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(2 * backslashes, '\\');
        line += '"';
    }
    return line;
}

platform::ChildCommand commandOf(const std::vector<std::string>& arguments) {
    return platform::ChildCommand{quotedCommandLine(arguments), arguments};
}

// The maker works only inside this user's private cache: the entry and the fresh directory side by side there.
bool placesAreSound(const std::string& entry, const std::string& fresh) {
    std::string directory = parentOf(entry);
    return !directory.empty() && directory == parentOf(fresh) && platform::isOwnPrivateDirectory(directory) &&
           platform::isOwnPrivateDirectory(fresh) && nameOf(fresh).size() > 1 && nameOf(fresh)[0] == '.';
}

}  // namespace

bool isArchiveMakerCall(const std::vector<std::string>& arguments) {
    std::string value;
    return !arguments.empty() && arguments[0] == kArchiveMakerFlag &&
           platform::getEnvironmentVariable(kArchiveMakerVariable, value) && value == "1";
}

std::string archiveFingerprint(const std::string& archive) {
    int64_t size = platform::regularFileSize(archive);
    if (size <= 0) return {};
    platform::FileHandle file = platform::openFileForRead(archive);
    if (file == platform::kNoFile) return {};
    std::vector<unsigned char> start(kFingerprintBytes);
    int64_t got = platform::readFile(file, start.data(), start.size());
    platform::closeFile(file);
    if (got <= 0) return {};
    Sha256 digest;
    digest.update(start.data(), static_cast<size_t>(got));
    return std::to_string(size) + " " + digest.hexDigest() + "\n";
}

bool publishArchive(const std::string& fresh, const std::string& entry, const std::string& archiveName) {
    std::string fingerprint = archiveFingerprint(pathIn(fresh, archiveName));
    uint32_t error = 0;
    if (fingerprint.empty() || platform::writeNewFile(pathIn(fresh, cache_names::kCompleteMarker), fingerprint,
                                                      error) != platform::NewFileResult::Written) {
        logError("startup archive: nothing to put in place from %s", fresh.c_str());
        discardCacheEntry(fresh);
        return false;
    }
    if (platform::renamePath(fresh, entry)) {
        logDebug("startup archive: made %s", entry.c_str());
        return true;
    }
    // Another start put its archive there first (or left something of another user's): ours goes.
    logDebug("startup archive: %s exists; %s discarded", entry.c_str(), fresh.c_str());
    discardCacheEntry(fresh);
    return false;
}

bool startArchiveMaker(const std::string& entry, const std::string& fresh, const std::vector<std::string>& java) {
    std::vector<std::string> arguments = {platform::ownExecutablePath(), kArchiveMakerFlag, entry, fresh};
    arguments.insert(arguments.end(), java.begin(), java.end());
    platform::setEnvironmentVariable(kArchiveMakerVariable, "1");
    uint32_t error = 0;
    bool started = platform::startDetached(commandOf(arguments), error);
    platform::unsetEnvironmentVariable(kArchiveMakerVariable);
    if (!started) logError("startup archive: could not start the maker (%u)", error);
    return started;
}

int runArchiveMaker(const std::vector<std::string>& arguments) {
    if (arguments.size() < kLeastArguments) return 2;
    const std::string& entry = arguments[1];
    const std::string& fresh = arguments[2];
    if (!placesAreSound(entry, fresh)) return 2;
    platform::lowerOwnPriority();
    platform::unsetEnvironmentVariable(kArchiveMakerVariable);
    // The java command reads these; the recording VM (made through JNI) did not, and the archive must match it.
    platform::unsetEnvironmentVariable("JDK_JAVA_OPTIONS");
    std::vector<std::string> java(arguments.begin() + 3, arguments.end());
    platform::ChildProcess child;
    uint32_t error = 0;
    bool made = false;
    if (platform::startWithErrorFile(commandOf(java), pathIn(fresh, kCreateLog), child, error)) {
        made = platform::waitForChild(child, platform::kWaitForever) == 0 && !child.crashed;
        platform::closeChild(child);
    }
    // The recording is as large as the archive and serves no later start.
    for (const platform::DirectoryEntry& file : platform::listDirectory(fresh))
        if (!file.isDirectory && file.name != kAotCacheFile) platform::deleteFile(pathIn(fresh, file.name));
    if (!made) {
        discardCacheEntry(fresh);
        return 1;
    }
    return publishArchive(fresh, entry, kAotCacheFile) ? 0 : 1;
}
