/*
 * Checks applyWorkingDirectory, which reads the directory in narrow entry 146 and makes it the
 * process's current directory. A relative value is resolved below the executable's directory and
 * an absolute one is used as given. A missing directory or an empty value leaves the current
 * directory as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "config/ConfigStore.h"
#include "paths/Paths.h"
#include "startup/Startup.h"

namespace {

// Each test changes the process-wide current directory, so the fixture records it before the test
// and restores it afterwards, even when an expectation fails.
class WorkingDirectory : public ::testing::Test {
protected:
    void SetUp() override { before = std::filesystem::current_path(); }
    void TearDown() override { std::filesystem::current_path(before); }
    std::filesystem::path before;
};

TEST_F(WorkingDirectory, RelativeNameIsBelowTheExecutablesDirectory) {
    std::filesystem::path sub = std::filesystem::path(exeDirectory()) / "zelto-workdir-test";
    std::filesystem::create_directories(sub);
    storeNarrowEntry(146, "zelto-workdir-test");
    applyWorkingDirectory();
    // Both sides go through canonical, so links or different spellings of the same directory do
    // not fail the comparison.
    EXPECT_EQ(std::filesystem::canonical(std::filesystem::current_path()), std::filesystem::canonical(sub));
    // Leaves the directory before removing it, so remove is not asked to delete the current
    // directory.
    std::filesystem::current_path(before);
    std::filesystem::remove(sub);
}

TEST_F(WorkingDirectory, AbsoluteDirectoryIsUsedAsItIs) {
    testing_support::TempDir dir;
    storeNarrowEntry(146, dir.path().string());
    applyWorkingDirectory();
    EXPECT_EQ(std::filesystem::canonical(std::filesystem::current_path()), std::filesystem::canonical(dir.path()));
    std::filesystem::current_path(before);
}

TEST_F(WorkingDirectory, MissingDirectoryOrEmptyKeyLeavesItUnchanged) {
    storeNarrowEntry(146, "no-such-directory-here");
    applyWorkingDirectory();
    EXPECT_EQ(std::filesystem::current_path(), before);
    storeNarrowEntry(146, "");
    applyWorkingDirectory();
    EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
