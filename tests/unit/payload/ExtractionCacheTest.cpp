// The extraction cache's publish step with renames that fail: the start still gets a complete copy of the included
// files, and the cache holds no half-made entry afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "block/DataBlock.h"
#include "catalogue/Catalogue.h"
#include "catalogue/PayloadRecord.h"
#include "payload/CacheEntryName.h"
#include "payload/ExtractionCache.h"
#include "platform/PlatformCalls.h"
#include "platform/PlatformFile.h"
#include "text/Sha256.h"

namespace {

namespace fs = std::filesystem;
using testing_support::int32Bytes;
using testing_support::int64Bytes;

struct Included {
    std::string name;
    std::string content;
};

const std::vector<Included> kFiles = {{"app.jar", "PK jar bytes"}, {"data.txt", "some data\n"}};

std::string narrowEntry(int32_t key, const std::string& value) {
    return int32Bytes(key) + int32Bytes(static_cast<int32_t>(value.size())) + value;
}

// The content hash as the builder computes it.
std::string contentHash(const std::string& count, const std::string& names) {
    Sha256 digest;
    digest.update("zelto payload 1\n" + count + "\n" + names + "\n");
    for (const Included& file : kFiles) {
        digest.update(int64Bytes(static_cast<int64_t>(file.content.size())));
        digest.update(file.content);
    }
    return digest.hexDigest();
}

// A data block at offset 0 that asks for the cache, followed by the masked records.
std::string launcherBytes() {
    std::string count = std::to_string(kFiles.size());
    std::string names = kFiles[0].name + ";" + kFiles[1].name;
    std::vector<std::string> entries = {
        narrowEntry(key::kIncludedFileCount, count), narrowEntry(key::kIncludedFileNames, names),
        narrowEntry(key::kPayloadCache, "1"), narrowEntry(key::kPayloadHash, contentHash(count, names)),
        narrowEntry(key::kAppId, "com.example.Cached")};
    std::string bytes =
        int32Bytes(static_cast<int32_t>(block::kMagic)) + int32Bytes(static_cast<int32_t>(entries.size()));
    for (const std::string& entry : entries) bytes += entry;
    bytes += int32Bytes(0);
    for (const Included& file : kFiles) {
        bytes += int64Bytes(static_cast<int64_t>(file.content.size()));
        for (char c : file.content) bytes += static_cast<char>(c ^ block::kPayloadMask);
    }
    return bytes;
}

int gRenames = 0;
int gRenamesToFail = 0;

bool failingRename(const std::string& from, const std::string& to) {
    if (gRenames++ < gRenamesToFail) return false;
    return platform::originalSystemCalls().renamePath(from, to);
}

class PublishStep : public ::testing::Test {
protected:
    void SetUp() override {
        // The user's cache base exists, as it does on a real system; the launcher makes only its own levels below.
        fs::create_directories(dir.file("local"));
        testing_support::writeBytes(launcherPath, launcherBytes());
        source.handle = platform::OpenFile(platform::openFileForRead(launcherPath));
        ASSERT_TRUE(source.handle.isOpen());
        source.size = platform::fileSize(source.handle.get());
        readLauncherTables(source, 0);
        gRenames = 0;
        platform::systemCalls().renamePath = failingRename;
    }

    // Every directory in the cache, and for each whether it holds the marker and every file as packed.
    std::set<std::string> directoriesIn(const fs::path& cache) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(cache)) names.insert(entry.path().filename().string());
        return names;
    }
    static bool complete(const fs::path& entry) {
        if (!fs::exists(entry / cache_names::kCompleteMarker)) return false;
        for (const Included& file : kFiles)
            if (testing_support::readBytes((entry / file.name).string()) != file.content) return false;
        return true;
    }

    testing_support::TempDir dir;
    testing_support::ScopedEnv cacheHome{"XDG_CACHE_HOME", dir.file("home-cache")};
    testing_support::ScopedEnv localAppData{"LOCALAPPDATA", dir.file("local")};
    std::string launcherPath = dir.file("launcher");
    LauncherFile source;
};

struct FailureCase {
    const char* name;
    int renamesToFail;
    bool entryInItsPlace;  // false: the start uses its own fresh copy under another name
};

class RenameFailures : public PublishStep, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RenameFailures, StillGiveTheStartACompleteCopyAndLeaveNothingHalfMade) {
    gRenamesToFail = GetParam().renamesToFail;
    std::string used;
    ASSERT_TRUE(usePayloadCache(source, used));
    EXPECT_GT(gRenames, 0) << "the publish step did not go through the table";

    fs::path cache = fs::path(used).parent_path();
    std::string entryName = cache_names::entryName(cache_names::applicationStem("com.example.Cached"),
                                                   contentHash(std::to_string(kFiles.size()), "app.jar;data.txt"));
    EXPECT_EQ(fs::path(used).filename() == entryName, GetParam().entryInItsPlace) << used;
    EXPECT_TRUE(complete(used)) << used;
    // Whatever else is in the cache is complete too: no directory a later start could take for an entry in part.
    for (const std::string& name : directoriesIn(cache)) EXPECT_TRUE(complete(cache / name)) << name;
    EXPECT_EQ(directoriesIn(cache).size(), 1u);
    // The source is left after the last record, where the per-start extraction would have left it.
    EXPECT_EQ(source.position, source.size);
}

INSTANTIATE_TEST_SUITE_P(Table, RenameFailures,
                         ::testing::Values(FailureCase{"EveryRename", 1000, false},
                                           FailureCase{"TheFirstRename", 1, true}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
