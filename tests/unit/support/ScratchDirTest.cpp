// The scratch directory every suite uses: private while it lives, removed whole, and never a way to remove what a
// link inside it points to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

// The stream is a temporary, so the file is closed and complete by the end of the statement;
// binary mode writes the text byte for byte.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(ScratchDir, IsAFreshPrivateDirectoryNamedAfterItsPrefix) {
    ScratchDir first("zelto-probe");
    ScratchDir second("zelto-probe");
    EXPECT_NE(first.path(), second.path());
    for (const ScratchDir* dir : {&first, &second}) {
        EXPECT_TRUE(fs::is_directory(dir->path()));
        EXPECT_TRUE(fs::is_empty(dir->path()));
        // Directly below it: the same path with the separator written after it or not.
        EXPECT_EQ(dir->path().parent_path(), (fs::temp_directory_path() / "x").parent_path());
        // rfind from position 0 can only match at the start, so this checks that the name begins
        // with the prefix and a dash.
        EXPECT_EQ(dir->path().filename().string().rfind("zelto-probe-", 0), 0u) << dir->path();
    }
#ifndef _WIN32
    // Only the owner may read, write or enter the directory; this check is skipped on Windows.
    EXPECT_EQ(fs::status(first.path()).permissions(), fs::perms::owner_all);
#endif
}

TEST(ScratchDir, GoesWholeWithEverythingBelowIt) {
    fs::path removed;
    {
        ScratchDir dir("zelto-probe");
        removed = dir.path();
        fs::create_directories(dir.path() / "a" / "b" / "c");
        writeText(dir.path() / "a" / "b" / "c" / "deep.txt", "deep");
        writeText(dir.path() / "read-only.txt", "kept?");
        // A read-only file, and below, a file in a directory its owner cannot write to, so removal
        // must cope with entries that cannot simply be unlinked.
        fs::permissions(dir.path() / "read-only.txt", fs::perms::owner_read);
        fs::create_directory(dir.path() / "closed");
        writeText(dir.path() / "closed" / "inside.txt", "inside");
        fs::permissions(dir.path() / "closed", fs::perms::owner_read | fs::perms::owner_exec);
    }
    // symlink_status is used so that anything left at the path, even a dangling link, fails the
    // check.
    EXPECT_FALSE(fs::exists(fs::symlink_status(removed)));
}

TEST(ScratchDir, RemovesPlantedLinksButNotWhatTheyPointTo) {
    ScratchDir outside("zelto-probe-outside");
    fs::create_directory(outside.path() / "precious");
    writeText(outside.path() / "precious" / "kept.txt", "kept");
    writeText(outside.path() / "kept-file.txt", "kept");
    fs::path removed;
    {
        ScratchDir dir("zelto-probe");
        removed = dir.path();
        fs::create_directory(dir.path() / "sub");
        std::error_code planted;
        fs::create_directory_symlink(outside.path() / "precious", dir.path() / "sub" / "to-directory", planted);
        // Creating directory links can be refused on some systems, so the test is skipped there
        // rather than failed.
        if (planted) GTEST_SKIP() << "no directory links here: " << planted.message();
        fs::create_symlink(outside.path() / "kept-file.txt", dir.path() / "to-file", planted);
        // Confirms that the link really leads outside before the scratch directory goes, so the
        // later checks mean something.
        ASSERT_TRUE(fs::exists(dir.path() / "sub" / "to-directory" / "kept.txt"));
    }
    // The links are gone, while the directory and file they led to remain.
    EXPECT_FALSE(fs::exists(fs::symlink_status(removed)));
    EXPECT_TRUE(fs::exists(outside.path() / "precious" / "kept.txt"));
    EXPECT_TRUE(fs::exists(outside.path() / "kept-file.txt"));
}

}  // namespace
