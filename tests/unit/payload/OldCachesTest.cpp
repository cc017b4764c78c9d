// Which entries of other versions, and which halves of interrupted starts, the
// clean-up after a cached start removes: only what has been unused long enough
// by the clock, never something whose last use lies ahead of the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "TestFiles.h"
#include "payload/CacheEntryName.h"
#include "payload/OldCaches.h"
#include "platform/PlatformPath.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::hours;

const std::string kStem = "com.example.App";
const std::string kKept = kStem + "-" + std::string(32, '0');

struct OldCacheCase {
    const char* what;
    std::string name;
    hours age;  // before now; negative: after now, as when the clock was set back since the last use
    bool marked;
    bool removed;
};

// One name at a time in a cache directory of its own, so the cap on removals per start plays no part.
TEST(OldCaches, RemovesOnlyWhatWasUnusedLongEnoughByTheClock) {
    const hours kDay(24);
    const OldCacheCase cases[] = {
        {"another version unused for 31 days", kStem + "-" + std::string(32, 'a'), 31 * kDay, true, true},
        {"another version used 29 days ago", kStem + "-" + std::string(32, 'b'), 29 * kDay, true, false},
        {"another version last used 2 days ahead of the clock", kStem + "-" + std::string(32, 'c'), -2 * kDay, true,
         false},
        {"another version last used 40 days ahead of the clock", kStem + "-" + std::string(32, 'd'), -40 * kDay, true,
         false},
        {"another application's entry", "com.example.Other-" + std::string(32, 'e'), 60 * kDay, true, false},
        {"the entry this start uses", kKept, 60 * kDay, true, false},
        {"a half-made entry left 25 hours ago", "." + kKept + ".12.new", hours(25), false, true},
        {"a half-made entry made 23 hours ago", "." + kKept + ".12.new", hours(23), false, false},
        {"a half-made entry made 2 days ahead of the clock", "." + kKept + ".12.new", -2 * kDay, false, false},
        {"a thrown-away entry", "." + kKept + ".12.old", hours(0), false, true},
    };
    for (const OldCacheCase& c : cases) {
        testing_support::TempDir cache;
        fs::path entry = cache.path() / c.name;
        ASSERT_TRUE(platform::makePrivateDirectory(entry.string())) << c.what;
        testing_support::writeBytes((entry / "app.jar").string(), "x");
        fs::path timed = entry;
        if (c.marked) {
            timed = entry / cache_names::kCompleteMarker;
            testing_support::writeBytes(timed.string(), "");
        }
        testing_support::setLastWriteAge(timed.string(), c.age);

        removeOldCaches(cache.path().string(), kStem, kKept);
        EXPECT_EQ(fs::exists(entry), !c.removed) << c.what;
    }
}

// One large entry of a version unused for long: the budget is looked at between its files, and what is left (its
// marker gone first) is removed by the next start.
TEST(OldCaches, TheBudgetIsLookedAtBetweenTheFilesOfOneEntry) {
    testing_support::TempDir cache;
    std::string hash(64, 'a');
    fs::path entry = fs::path(cache.path()) / cache_names::entryName("app", hash);
    fs::create_directory(entry);
    fs::permissions(entry, fs::perms::owner_all);
    for (int i = 0; i < 50; ++i)
        testing_support::writeBytes((entry / ("lib" + std::to_string(i) + ".jar")).string(), "x");
    fs::path marker = entry / cache_names::kCompleteMarker;
    testing_support::writeBytes(marker.string(), "");
    testing_support::setLastWriteAge(marker.string(), hours(24 * 40));

    int asked = 0;
    removeOldCaches(cache.path().string(), "app", "app-kept", [&asked] { return ++asked > 10; });
    ASSERT_TRUE(fs::exists(entry));
    EXPECT_FALSE(fs::exists(marker));
    size_t left = std::distance(fs::directory_iterator(entry), fs::directory_iterator());
    EXPECT_GT(left, 30u);
    EXPECT_LT(left, 50u);

    testing_support::setLastWriteAge(entry.string(), hours(24 * 40));
    removeOldCaches(cache.path().string(), "app", "app-kept", [] { return false; });
    EXPECT_FALSE(fs::exists(entry));
}

}  // namespace
