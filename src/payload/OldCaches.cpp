#include "payload/OldCaches.h"

#include "paths/PathIn.h"
#include "payload/CacheEntryName.h"
#include "payload/TempDirRemoval.h"
#include "platform/Platform.h"
#include "platform/PlatformCacheDirectory.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformPath.h"
#include "report/Log.h"

namespace {

// A start spends at most this on other entries, however many there are.
constexpr int kMostExamined = 64;
constexpr int kMostRemoved = 2;
// A half-made entry this old belongs to a start that was killed (a live one adds files as it goes).
constexpr uint64_t kAbandonedAfterHours = 24;
constexpr uint64_t kTicksPerHour = 36000000000ULL;  // 100-ns ticks, as file times count
// What one start spends on removing other entries, however large they are.
constexpr uint32_t kBudgetMilliseconds = 100;

// The marker's time is the last use; an entry without one counts from its directory's time.
uint64_t lastUse(const std::string& entry) {
    uint64_t time = 0;
    if (platform::findFile(pathIn(entry, cache_names::kCompleteMarker), &time)) return time;
    if (platform::findFile(entry, &time)) return time;
    return 0;
}

bool olderThan(const std::string& path, uint64_t hours, uint64_t now) {
    uint64_t used = lastUse(path);
    return used != 0 && now > used && now - used > hours * kTicksPerHour;
}

bool isThrownAway(const std::string& name) {
    const std::string kind = ".old";
    return name.size() > kind.size() && name.compare(name.size() - kind.size(), kind.size(), kind) == 0;
}

bool discardWithin(const std::string& path, const std::function<bool()>& pastDeadline) {
    if (platform::removeLink(path)) return true;
    if (!platform::isOwnPrivateDirectory(path)) {
        logError("payload cache: left %s alone: not a directory of this user's", path.c_str());
        return false;
    }
    platform::deleteFile(pathIn(path, cache_names::kCompleteMarker));
    return removeDirectoryTreeUntil(path, pastDeadline);
}

}  // namespace

bool discardCacheEntry(const std::string& path) {
    return discardWithin(path, [] { return false; });
}

void removeOldCaches(const std::string& cacheDirectory, const std::string& stem, const std::string& keptEntry) {
    uint32_t start = platform::tickCount();
    removeOldCaches(cacheDirectory, stem, keptEntry,
                    [start] { return platform::tickCount() - start > kBudgetMilliseconds; });
}

void removeOldCaches(const std::string& cacheDirectory, const std::string& stem, const std::string& keptEntry,
                     const std::function<bool()>& pastDeadline) {
    uint64_t now = platform::currentFileTime();
    int examined = 0;
    int removed = 0;
    std::vector<std::string> names = platform::namesStartingWith(cacheDirectory, stem + "-");
    for (const std::string& name : platform::namesStartingWith(cacheDirectory, "." + stem + "-")) names.push_back(name);
    for (const std::string& name : names) {
        if (examined++ >= kMostExamined || removed >= kMostRemoved || pastDeadline()) break;
        if (name == keptEntry) continue;
        std::string path = pathIn(cacheDirectory, name);
        bool old = false;
        if (cache_names::isEntryOf(stem, name))
            old = olderThan(path, 24ULL * cache_names::kUnusedDays, now);
        else if (cache_names::isSiblingOf(stem, name))
            old = isThrownAway(name) || olderThan(path, kAbandonedAfterHours, now);
        if (!old) continue;
        logDebug("payload cache: removing unused %s", path.c_str());
        if (discardWithin(path, pastDeadline)) ++removed;
    }
}
