#include "payload/ExtractionCache.h"

#include <map>
#include <vector>

#include "block/DataBlock.h"
#include "catalogue/Catalogue.h"
#include "catalogue/IncludedFileName.h"
#include "config/ConfigStore.h"
#include "paths/PathIn.h"
#include "paths/Unpredictable.h"
#include "payload/CacheEntryName.h"
#include "payload/IncludedFiles.h"
#include "payload/OldCaches.h"
#include "platform/Platform.h"
#include "platform/PlatformCacheDirectory.h"
#include "platform/PlatformPath.h"
#include "report/Log.h"
#include "text/Sha256.h"
#include "text/TextList.h"

namespace {

// Two starts that both find a damaged entry may undo each other's replacement a few times, never for ever.
constexpr int kPublishAttempts = 3;

struct Record {
    std::string name;
    int64_t size;
};

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// The names paired with their records' sizes, as extraction pairs them, read by skipping the contents; `source`
// ends after the last record. False for anything the per-start extraction reports better (a refused name, a record
// past the end of the file) and for a name the marker needs.
bool listRecords(LauncherFile& source, std::vector<Record>& records) {
    int32_t count = getConfigInt(key::kIncludedFileCount);
    seekTo(source, payloadPosition());
    for (const std::string& name : splitList(getConfigString(key::kIncludedFileNames))) {
        if (static_cast<int32_t>(records.size()) >= count) break;
        if (!included_names::problemWith(name, platform::kPathSeparator == '\\').empty() ||
            sameNameIgnoringCase(name, cache_names::kCompleteMarker))
            return false;
        int64_t size = readLong(source);
        int64_t content = size > 0 ? size : 0;
        if (content > source.size - source.position) return false;
        seekTo(source, source.position + content);
        records.push_back({name, size});
    }
    return true;
}

// Complete: this user's own directory (not a link), the marker present, and every file of the stored size. What
// makes an entry incomplete is logged once, by the first look (`sayWhy`); the look after a failed rename asks
// again only whether another start put a complete entry there meanwhile.
bool isComplete(const std::string& entry, const std::vector<Record>& records, bool sayWhy = true) {
    if (!platform::findFile(entry, nullptr)) return false;
    if (!platform::isOwnPrivateDirectory(entry)) {
        logError("payload cache: %s is a link or not this user's own", entry.c_str());
        return false;
    }
    if (platform::regularFileSize(pathIn(entry, cache_names::kCompleteMarker)) < 0) {
        if (sayWhy) logDebug("payload cache: %s is incomplete", entry.c_str());
        return false;
    }
    // A name given twice holds its last record, as extraction leaves it.
    std::map<std::string, int64_t> sizes;
    for (const Record& record : records) sizes[record.name] = record.size;
    for (const auto& [name, size] : sizes) {
        if (size <= 0) continue;  // such a record makes no file
        if (platform::regularFileSize(pathIn(entry, name)) != size) {
            if (sayWhy) logDebug("payload cache: %s in %s is not as packed", name.c_str(), entry.c_str());
            return false;
        }
    }
    return true;
}

// The start of the content hash as the builder computes it: a version line, the count and the names as the block
// holds them; each record follows as extracted.
Sha256 payloadDigest() {
    Sha256 digest;
    digest.update("zelto payload 1\n");
    digest.update(getConfigString(key::kIncludedFileCount) + "\n");
    digest.update(getConfigString(key::kIncludedFileNames) + "\n");
    return digest;
}

// Every included file into `fresh`, the marker last; false (with `fresh` removed) when something failed. The
// entry's name claims `hash`: another launcher of the same application id can copy that hash into its block with
// other files, so what was extracted must hash to it, or the entry would give this application someone else's code.
bool extractInto(LauncherFile& source, const std::vector<Record>& records, const std::string& fresh,
                 const std::string& hash) {
    seekTo(source, payloadPosition());
    Sha256 digest = payloadDigest();
    for (const Record& record : records) {
        if (extractOneFile(source, pathIn(fresh, record.name), &digest) != kCopyOk) {
            logError("payload cache: failed to extract %s", record.name.c_str());
            discardCacheEntry(fresh);
            return false;
        }
    }
    if (digest.hexDigest() != hash) {
        logError("payload cache: the included files do not match the content hash %s; extracting per start",
                 hash.c_str());
        discardCacheEntry(fresh);
        return false;
    }
    uint32_t error = 0;
    if (platform::writeNewFile(pathIn(fresh, cache_names::kCompleteMarker), hash + "\n", error) !=
        platform::NewFileResult::Written) {
        logError("payload cache: cannot write the marker in %s (%u)", fresh.c_str(), error);
        discardCacheEntry(fresh);
        return false;
    }
    return true;
}

// Puts the freshly made entry in place. A damaged entry in the way is moved aside first; when another start put
// its complete entry there first, that one is used and ours goes.
std::string publish(const std::string& fresh, const std::string& entry, const std::vector<Record>& records,
                    const std::string& cacheDirectory, const std::string& entryName) {
    for (int attempt = 0; attempt < kPublishAttempts; ++attempt) {
        if (platform::renamePath(fresh, entry)) return entry;
        if (isComplete(entry, records, false)) {
            logDebug("payload cache: another start made %s first", entry.c_str());
            discardCacheEntry(fresh);
            return entry;
        }
        std::string aside =
            pathIn(cacheDirectory, cache_names::siblingName(entryName, std::to_string(unpredictableNumber()), "old"));
        if (platform::renamePath(entry, aside)) discardCacheEntry(aside);
    }
    logError("payload cache: could not put %s in place; using %s", entry.c_str(), fresh.c_str());
    return fresh;
}

}  // namespace

bool usePayloadCache(LauncherFile& source, std::string& directory) {
    if (getConfigInt(key::kPayloadCache) == 0) return false;
    std::string hash = getConfigString(key::kPayloadHash);
    if (!cache_names::isContentHash(hash)) {
        logDebug("payload cache: the block has no content hash; extracting per start");
        return false;
    }
    std::vector<Record> records;
    if (!listRecords(source, records)) return false;
    std::string cacheDirectory = platform::payloadCacheDirectory();
    if (cacheDirectory.empty()) {
        logError("payload cache: no private cache directory; extracting per start");
        return false;
    }
    std::string application = getConfigString(key::kAppId);
    if (application.empty()) application = getConfigString(key::kMainClass);
    std::string stem = cache_names::applicationStem(application);
    std::string entryName = cache_names::entryName(stem, hash);
    std::string entry = pathIn(cacheDirectory, entryName);
    int64_t end = source.position;
    logDebug("payload cache: %s", entry.c_str());

    if (isComplete(entry, records)) {
        directory = entry;
    } else {
        std::string fresh =
            pathIn(cacheDirectory, cache_names::siblingName(entryName, std::to_string(unpredictableNumber()), "new"));
        if (!platform::makePrivateDirectory(fresh)) {
            logError("payload cache: cannot create %s; extracting per start", fresh.c_str());
            return false;
        }
        if (!extractInto(source, records, fresh, hash)) return false;
        directory = publish(fresh, entry, records, cacheDirectory, entryName);
    }
    // The marker's time is the entry's last use, which the removal of old versions goes by.
    platform::touchFile(pathIn(directory, cache_names::kCompleteMarker));
    seekTo(source, end);
    removeOldCaches(cacheDirectory, stem, entryName);
    logDebug("payload cache: using %s", directory.c_str());
    return true;
}
