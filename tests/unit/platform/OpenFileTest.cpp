/*
 * Tests platform::OpenFile as the owner of a file handle: it closes the handle when it goes out of
 * scope, a move leaves the source holding nothing, and move assignment closes the handle it
 * replaces. readable seeks to the start and expects the byte 'a' from the file written in SetUp,
 * so a false result on a kept raw handle shows that handle was closed.
 */
#include <gtest/gtest.h>

#include <utility>

#include "TestFiles.h"
#include "platform/PlatformFile.h"

namespace {

class OpenFileScope : public ::testing::Test {
protected:
    void SetUp() override { testing_support::writeBytes(path, "abc"); }

    static bool readable(platform::FileHandle handle) {
        char byte = 0;
        return platform::seekFile(handle, 0) && platform::readFile(handle, &byte, 1) == 1 && byte == 'a';
    }

    testing_support::TempDir dir;
    std::string path = dir.file("data.bin");
};

TEST_F(OpenFileScope, ClosesItsHandleWhenTheScopeEnds) {
    platform::FileHandle raw = platform::kNoFile;
    {
        platform::OpenFile file(platform::openFileForRead(path));
        ASSERT_TRUE(file.isOpen());
        raw = file.get();
        EXPECT_TRUE(readable(raw));
    }
    EXPECT_FALSE(readable(raw));
}

TEST_F(OpenFileScope, AMoveHandsTheHandleOnAndClosesWhatItReplaces) {
    platform::OpenFile first(platform::openFileForRead(path));
    platform::FileHandle raw = first.get();
    platform::OpenFile second(std::move(first));
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(second.get(), raw);
    EXPECT_TRUE(readable(raw));

    platform::OpenFile third(platform::openFileForRead(path));
    platform::FileHandle replaced = third.get();
    third = std::move(second);
    EXPECT_EQ(third.get(), raw);
    EXPECT_TRUE(readable(raw));
    EXPECT_FALSE(readable(replaced));
}

}  // namespace
