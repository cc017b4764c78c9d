#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "TestFiles.h"
#include "payload/CacheEntryName.h"
#include "payload/OldCaches.h"

namespace {

namespace fs = std::filesystem;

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
    fs::last_write_time(marker, fs::file_time_type::clock::now() - std::chrono::hours(24 * 40));

    int asked = 0;
    removeOldCaches(cache.path().string(), "app", "app-kept", [&asked] { return ++asked > 10; });
    ASSERT_TRUE(fs::exists(entry));
    EXPECT_FALSE(fs::exists(marker));
    size_t left = std::distance(fs::directory_iterator(entry), fs::directory_iterator());
    EXPECT_GT(left, 30u);
    EXPECT_LT(left, 50u);

    fs::last_write_time(entry, fs::file_time_type::clock::now() - std::chrono::hours(24 * 40));
    removeOldCaches(cache.path().string(), "app", "app-kept", [] { return false; });
    EXPECT_FALSE(fs::exists(entry));
}

}  // namespace
