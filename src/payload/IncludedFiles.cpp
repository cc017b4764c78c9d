/*
 * Extracts the launcher's included files into a fresh private temporary directory, either by using
 * a payload cache entry or by copying each record in turn. Each record after payloadPosition is a
 * size read by readLong followed by that many masked bytes. extractOneFile and copyBlocks read
 * them and advance source.position, which extracted stores as the first unextracted offset. The
 * directory is marked in use and registered for removal before any copy, so a failure part of the
 * way through still has it removed. includedFileNames and emptyDirectory work on the same name
 * list and directory.
 */
#include "payload/IncludedFiles.h"

#include <algorithm>
#include <vector>

#include "block/DataBlock.h"
#include "catalogue/Catalogue.h"
#include "catalogue/IncludedFileName.h"
#include "catalogue/PayloadRecord.h"
#include "catalogue/TempDirectoryName.h"
#include "config/ConfigStore.h"
#include "config/RunFacts.h"
#include "paths/PathIn.h"
#include "paths/TempDir.h"
#include "paths/Unpredictable.h"
#include "payload/ExtractionCache.h"
#include "payload/TempDirRemoval.h"
#include "platform/Platform.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformTempDirectoryLock.h"
#include "report/Log.h"
#include "report/Messages.h"
#include "state/RunState.h"
#include "text/TextList.h"

namespace {

constexpr size_t kCopyBlockSize = 1 << 20;  // large blocks: as fast as a plain copy, memory stays flat
constexpr int kDirectoryAttempts = 100;

// A fresh directory named after a new temporary file with an unpredictable
// suffix; a name that already exists is tried again with another suffix.
std::string createLauncherTempDirectory() {
    for (int attempt = 0; attempt < kDirectoryAttempts; ++attempt) {
        std::string base;
        if (!tempFileName(base)) break;
        // The unique temporary file is only used for its name; it is deleted at once and the
        // directory name is derived from it.
        platform::deleteFile(base);
        std::string directory =
            temp_name::launcherTempDirectoryName(base, static_cast<uint32_t>(unpredictableNumber()));
        logDebug("Temp dir: %s", directory.c_str());
        if (platform::makePrivateDirectory(directory)) {
            // Before anything is extracted: a directory without its lock looks abandoned to other starts.
            if (!platform::markTempDirectoryInUse(directory))
                logError("could not mark %s as in use", directory.c_str());
            return directory;
        }
        // Creation failed and nothing is there, so the cause is not a name clash and another try
        // would not help.
        if (!platform::findFile(directory, nullptr)) break;
    }
    failWithMessage(message::kInternalError, message::detail::kTempDirectory);
}

// The one tail of a successful extraction, by either way.
int extracted(const LauncherFile& source, const std::string& directory) {
    // This offset, just past the last record, is what unextractedPosition returns.
    runState().unextractedPosition = source.position;
    setLauncherTempDirectory(directory);
    logDebug("extracting files done");
    return kCopyOk;
}

}  // namespace

int64_t unextractedPosition() { return runState().unextractedPosition; }

int extractIncludedFiles() {
    logDebug("extracting files");
    int32_t count = getConfigInt(key::kIncludedFileCount);
    logDebug("Included files: %d", count);
    // Cleared first, so that a start without included files reports no temporary directory.
    setLauncherTempDirectory("");
    // With zero files no directory is made and the launcher file is not opened.
    if (count == 0) return kCopyOk;

    LauncherFile source = openLauncherFile();
    std::string directory = createLauncherTempDirectory();
    // Whatever ends this start from here on (a fault while copying, no Java, an exception from main) removes it.
    removeAtEveryEnding(directory);
    // With the cache the temp directory stays, empty, for the application's own scratch files.
    std::string cacheEntry;
    // On a cache hit the source is already past the last record, so extracted stores the same end
    // position as the per-start path.
    if (usePayloadCache(source, cacheEntry)) {
        setPayloadCacheEntry(cacheEntry);
        return extracted(source, directory);
    }
    // Reading starts again at the first record, since usePayloadCache may have moved the source
    // before declining.
    seekTo(source, payloadPosition());

    int handled = 0;
    for (const std::string& name : splitList(getConfigString(key::kIncludedFileNames))) {
        // Names beyond the configured count are ignored; fewer names than the count simply end the
        // loop early.
        if (handled >= count) break;
        std::string target = directory + platform::kPathSeparator + name;
        std::string problem = included_names::problemWith(name, platform::kPathSeparator == '\\');
        // A refused name ends the start before anything is written for it.
        if (!problem.empty()) {
            logError("Refused included file name %s: %s", name.c_str(), problem.c_str());
            failWithMessage(message::kInternalError, message::detail::kIncludedFile);
        }
        int result = extractOneFile(source, target);
        if (result != kCopyOk) {
            logError("Failed to extract %s", target.c_str());
            // Copy failures return their code instead of ending the start; files already written
            // stay until the registered removal.
            return result;
        }
        ++handled;
    }
    return extracted(source, directory);
}

int extractOneFile(LauncherFile& source, const std::string& target, Sha256* digest) {
    int64_t size = readLong(source);
    logDebug("extracting %s (size: %lld)", target.c_str(), static_cast<long long>(size));
    if (digest) {
        unsigned char sizeBytes[8];
        // The size enters the digest as 8 bytes, least significant first: 300 contributes 2C 01 00
        // 00 00 00 00 00.
        for (int i = 0; i < 8; ++i) sizeBytes[i] = static_cast<unsigned char>(static_cast<uint64_t>(size) >> (8 * i));
        digest->update(sizeBytes, sizeof sizeBytes);
    }
    // A zero or negative size creates no file, which is why the cache check skips such records.
    if (size <= 0) return kCopyOk;
    platform::OpenFile file(platform::createFileForWrite(target));
    // A file that cannot be created ends the start, while read and write failures only return
    // codes.
    if (!file.isOpen()) failWithMessage(message::kInternalError, message::detail::kIncludedFile);
    return copyBlocks(source, file.get(), size, true, digest);
}

int copyBlocks(LauncherFile& source, platform::FileHandle target, int64_t count, bool decode, Sha256* digest) {
    // The buffer holds at most kCopyBlockSize bytes and is smaller for small records: a 300-byte
    // record gets a 300-byte buffer.
    std::vector<unsigned char> buffer(static_cast<size_t>(std::min<int64_t>(count, kCopyBlockSize)));
    int64_t copied = 0;
    while (copied < count) {
        size_t want = static_cast<size_t>(std::min<int64_t>(count - copied, static_cast<int64_t>(buffer.size())));
        int64_t got = platform::readFile(source.handle.get(), buffer.data(), want);
        // A read of zero bytes counts as a failure, because the launcher file ended before the
        // record did.
        if (got <= 0) {
            logError("ReadFile failed %d %d %lld", static_cast<int>(got < 0 ? 0 : got),
                     static_cast<int>(platform::lastErrorCode()), static_cast<long long>(copied));
            return kCopyReadFailed;
        }
        source.position += got;
        // Each byte is XORed with kPayloadMask before hashing, so the digest covers the content as
        // extracted.
        if (decode)
            for (int64_t i = 0; i < got; ++i) buffer[static_cast<size_t>(i)] ^= block::kPayloadMask;
        if (digest) digest->update(buffer.data(), static_cast<size_t>(got));
        // Short writes are continued until the whole chunk is written.
        for (int64_t written = 0; written < got;) {
            int64_t n = platform::writeFile(target, buffer.data() + written, static_cast<size_t>(got - written));
            if (n <= 0) {
                logError("WriteFile failed %d %d", static_cast<int>(got - written),
                         static_cast<int>(platform::lastErrorCode()));
                return kCopyWriteFailed;
            }
            written += n;
        }
        copied += got;
    }
    return kCopyOk;
}

std::vector<std::string> includedFileNames() {
    std::vector<std::string> names = splitList(getConfigString(key::kIncludedFileNames));
    // A negative configured count is treated as zero, and names past the count are dropped.
    size_t count = static_cast<size_t>(std::max<int32_t>(getConfigInt(key::kIncludedFileCount), 0));
    if (names.size() > count) names.resize(count);
    return names;
}

void emptyDirectory(const std::string& directory) {
    // An empty path, or one starting with '.' such as "." or "..", is left alone.
    if (directory.empty() || directory[0] == '.') return;
    logDebug("emptying %s", directory.c_str());
    for (const platform::DirectoryEntry& entry : platform::listDirectory(directory)) {
        std::string path = pathIn(directory, entry.name);
        // Only one level is removed: sub-directories go to removeDirectory without being emptied
        // first.
        if (entry.isDirectory) {
            logDebug("attempting to remove %s", path.c_str());
            platform::removeDirectory(path);
        } else {
            logDebug("attempting to delete %s", path.c_str());
            platform::deleteFile(path);
        }
    }
}
