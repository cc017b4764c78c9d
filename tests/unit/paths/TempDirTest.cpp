#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "TestFiles.h"
#include "paths/Paths.h"
#include "paths/TempDir.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "report/Messages.h"

namespace {

const bool kWindows = platform::kPathSeparator == '\\';
const char* const kTempVariable = kWindows ? "TMP" : "TMPDIR";

class TempDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        std::string value;
        hadValue = platform::getEnvironmentVariable(kTempVariable, saved);
        testing_support::setEnv(kTempVariable, dir.path().string());
    }
    void TearDown() override {
        if (hadValue)
            testing_support::setEnv(kTempVariable, saved);
        else
            testing_support::unsetEnv(kTempVariable);
    }
    // This user's private part of a shared temporary directory (POSIX).
    static std::string ownName() {
#ifdef _WIN32
        return "";
#else
        return "zelto-" + std::to_string(geteuid());
#endif
    }
    // The first fallback: the Windows directory's temp, or this user's part of /tmp.
    static std::string firstFallback() {
        if (!kWindows) return "/tmp/" + ownName();
        std::string windir;
        platform::getEnvironmentVariable("windir", windir);
        return windir + "\\temp";
    }

    testing_support::TempDir dir;
    std::string saved;
    bool hadValue = false;
};

// Windows: the system's choice as it is. POSIX: this user's private part of it.
TEST_F(TempDirectory, UsesTheSystemChoiceWithItsSeparator) {
    std::string chosen = findTempDir();
    if (kWindows) {
        EXPECT_EQ(chosen, dir.path().string() + platform::kPathSeparator);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // the probe is gone
    } else {
        EXPECT_EQ(chosen, (dir.path() / ownName()).string());
        EXPECT_TRUE(std::filesystem::is_empty(chosen));  // the probe is gone
        EXPECT_EQ(std::filesystem::status(chosen).permissions(), std::filesystem::perms::owner_all);
    }
}

struct Unusable {
    const char* name;
    std::string directory;
};

class UnusableTempDirectory : public TempDirectory, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableTempDirectory, FallsBackToTheFirstWritableCandidate) {
    testing_support::setEnv(kTempVariable, GetParam().directory);
    EXPECT_EQ(findTempDir(), firstFallback());
    // No separator is inserted between a fallback directory and the file name
    // (elsewhere the hand-over file lies in the private lock directory).
    if (kWindows) {
        EXPECT_EQ(handOverFileName(1234), firstFallback() + "zto_p1234.tmp");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnusableTempDirectory,
                         ::testing::Values(Unusable{"Missing", kWindows ? "Z:\\no\\such\\dir" : "/no/such/dir"},
                                           Unusable{"NotWritable", kWindows ? "Z:\\proc" : "/proc"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempDirectory, TempFileNameCreatesAnEmptyUniqueFile) {
    std::string first, second;
    ASSERT_TRUE(tempFileName(first));
    ASSERT_TRUE(tempFileName(second));
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        std::filesystem::path file(path);
        EXPECT_EQ(file.parent_path(), kWindows ? dir.path() : dir.path() / ownName()) << path;
        EXPECT_EQ(file.filename().string().rfind("zto", 0), 0u) << path;
        std::string extension = file.extension().string();
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(extension, ".tmp");
        EXPECT_EQ(std::filesystem::file_size(file), 0u);
    }
}

TEST_F(TempDirectory, HandOverFileNameFollowsTheTemporaryDirectoryOnWindows) {
    if (!kWindows) GTEST_SKIP() << "the hand-over file lies in the private lock directory";
    EXPECT_EQ(handOverFileName(1234), dir.path().string() + platform::kPathSeparator + "zto_p1234.tmp");
}

// Probes are named after their process: those of processes that are gone are
// removed, a running one's stays; a new probe leaves nothing behind.
TEST_F(TempDirectory, WritabilityProbeRemovesStaleProbesOnly) {
    const std::string gone = "zto_w_testdir_2147483000";
    const std::string goneSuffixed = "zto_w_testdir_2147483000_abc123";
    const std::string running = "zto_w_testdir_" + std::to_string(platform::currentProcessId()) + "_keep";
    const std::string unrelated = "zto_w_testdir_notapid";
    for (const std::string& name : {gone, goneSuffixed, running, unrelated})
        std::filesystem::create_directory(dir.path() / name);
    EXPECT_TRUE(isDirWritable(dir.path().string()));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / gone));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / goneSuffixed));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / running));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / unrelated));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A probe name that another user could create first for the next process ids
// does not make a writable directory look unwritable.
TEST_F(TempDirectory, ProbeNamesOfThisProcessTakenInAdvanceDoNotMatter) {
    std::string own = "zto_w_testdir_" + std::to_string(platform::currentProcessId());
    std::filesystem::create_directory(dir.path() / own);
    testing_support::writeBytes((dir.path() / own / "content").string(), "x");  // cannot be removed as a probe
    EXPECT_TRUE(isDirWritable(dir.path().string()));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / own / "content"));
}

}  // namespace
