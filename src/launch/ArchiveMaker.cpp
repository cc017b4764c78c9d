#include "launch/ArchiveMaker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

uint64_t checksumOf(const unsigned char* bytes, size_t count, uint64_t sum) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        sum = ((sum ^ word) * 0xff51afd7ed558ccdULL);
        sum = (sum << 29) | (sum >> 35);
    }
    for (; i < count; ++i) sum = ((sum ^ bytes[i]) * 0xc4ceb9fe1a85ec53ULL);
    return sum;
}

std::string hex64(uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = digits[value & 15];
    return text;
}

}  // namespace

bool isArchiveMakerCall(const std::vector<std::string>& arguments) {
    std::string value;
    return !arguments.empty() && arguments[0] == kArchiveMakerFlag &&
           platform::getEnvironmentVariable(kArchiveMakerVariable, value) && value == "1";
}

// The archive's size, a SHA-256 of its head (the header the VM checks first) and a 64-bit checksum of every byte:
// the VM maps an archive whose head is sound and trusts the rest, and a damaged body can crash it, so each start
// checks the whole file. The checksum (a multiply-rotate over 8-byte words) reads tens of megabytes in a few
// milliseconds, where a second SHA-256 of the whole file would cost a good part of what the archive saves.
std::string archiveFingerprint(const std::string& archive) {
    int64_t size = platform::regularFileSize(archive);
    if (size <= 0) return {};
    platform::FileHandle file = platform::openFileForRead(archive);
    if (file == platform::kNoFile) return {};
    std::vector<unsigned char> block(kFingerprintBytes * 16);
    Sha256 head;
    uint64_t sum = 0x9e3779b97f4a7c15ULL;
    int64_t total = 0;
    for (int64_t got; (got = platform::readFile(file, block.data(), block.size())) > 0; total += got) {
        if (total < static_cast<int64_t>(kFingerprintBytes))
            head.update(block.data(), static_cast<size_t>(std::min<int64_t>(got, kFingerprintBytes - total)));
        sum = checksumOf(block.data(), static_cast<size_t>(got), sum);
    }
    platform::closeFile(file);
    if (total != size) return {};
    return std::to_string(size) + " " + head.hexDigest() + " " + hex64(sum) + "\n";
}

bool publishArchive(const std::string& fresh, const std::string& entry, const std::string& archiveName) {
    // The VM wrote the archive with its own mode; like everything else in the cache it is for the user alone.
    if (!platform::restrictToOwner(pathIn(fresh, archiveName))) {
        logError("startup archive: cannot make %s private", pathIn(fresh, archiveName).c_str());
        discardCacheEntry(fresh);
        return false;
    }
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
