/*
 * Tests the little-endian readers on a LauncherFile made from bytes written to a temporary file.
 * Each reader advances file.position by what it consumed, and any read that cannot complete ends
 * the process with exit code 1 and a fixed line of text. The last test expects elfBlockStart on
 * the test executable itself to return the file's full size.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "block/BlockReaders.h"
#include "block/BlockStart.h"
#include "config/ExePath.h"
#include "platform/Platform.h"
#include "report/Messages.h"

namespace {

using testing_support::int32Bytes;
using testing_support::int64Bytes;

class Readers : public ::testing::Test {
protected:
    // Each call rewrites block.bin and records the file size once, when the file is opened.
    LauncherFile open(const std::string& bytes) {
        std::string path = dir.file("block.bin");
        testing_support::writeBytes(path, bytes);
        LauncherFile file;
        file.handle = platform::OpenFile(platform::openFileForRead(path));
        file.size = platform::fileSize(file.handle.get());
        return file;
    }
    testing_support::TempDir dir;
};

TEST_F(Readers, ReadLittleEndianFieldsInOrder) {
    // The fields are a long, an int, a short, then three length-prefixed strings. The string
    // lengths count bytes, so the wide string with length 4 holds the two units of "hi".
    LauncherFile file = open(int64Bytes(-2) + int32Bytes(0x12345678) + std::string("\xfe\xff", 2) + int32Bytes(3) +
                             "abc" + int32Bytes(0) + int32Bytes(4) + std::string("h\0i\0", 4));
    EXPECT_EQ(readLong(file), -2);
    EXPECT_EQ(readInt(file), 0x12345678);
    EXPECT_EQ(readShort(file), -2);
    EXPECT_EQ(readString(file), "abc");
    EXPECT_EQ(readString(file), "");
    EXPECT_EQ(readWString(file), u"hi");
    // The position is 8 + 4 + 2 + (4 + 3) + 4 + (4 + 4), which is 33 bytes.
    EXPECT_EQ(file.position, 8 + 4 + 2 + 7 + 4 + 8);
}

TEST_F(Readers, OddWideLengthDropsTheHalfUnitButConsumesIt) {
    // A length of 3 bytes covers one whole unit "A" and half of another. That half is dropped from
    // the result, but the position still moves past it, so the next readInt finds 77.
    LauncherFile file = open(int32Bytes(3) + std::string("A\0B", 3) + int32Bytes(77));
    EXPECT_EQ(readWString(file), u"A");
    EXPECT_EQ(readInt(file), 77);
}

TEST_F(Readers, SeekThenRead) {
    LauncherFile file = open("xxxx" + int32Bytes(-9));
    seekTo(file, 4);
    EXPECT_EQ(readInt(file), -9);
}

struct FaultCase {
    const char* name;
    std::string bytes;
    // reader chooses which reader the death test calls, and output is the only line the process
    // may print.
    int reader;  // 0 int, 1 short, 2 long, 3 string, 4 wide string
    const char* output;
};

class ReaderFaults : public Readers, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ReaderFaults, EndTheProcessWithTheirText) {
    setQuietMode();
    LauncherFile file = open(GetParam().bytes);
    auto readIt = [&] {
        switch (GetParam().reader) {
            case 0:
                readInt(file);
                break;
            case 1:
                readShort(file);
                break;
            case 2:
                readLong(file);
                break;
            case 3:
                readString(file);
                break;
            default:
                readWString(file);
                break;
        }
    };
    // Anchoring with ^ and \n$ requires the output to be exactly this one line.
    EXPECT_EXIT(readIt(), ::testing::ExitedWithCode(1), std::string("^") + GetParam().output + "\n$");
}

// StringNoLength fails inside readInt because its length prefix is cut short. The other string
// cases fail in readString or readWString because their lengths are negative or run past the end
// of the file.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderFaults,
    ::testing::Values(FaultCase{"ShortInt", "abc", 0, "Internal Error: readInt"},
                      FaultCase{"ShortShort", "a", 1, "Internal Error: readShort"},
                      FaultCase{"ShortLong", "abcdefg", 2, "Internal Error: readLong"},
                      FaultCase{"StringCut", int32Bytes(5) + "abc", 3, "Internal Error: readString"},
                      FaultCase{"StringNegative", int32Bytes(-1) + "abc", 3, "Internal Error: readString"},
                      FaultCase{"StringHuge", int32Bytes(0x7fffffff) + "abc", 3, "Internal Error: readString"},
                      FaultCase{"StringNoLength", "ab", 3, "Internal Error: readInt"},
                      FaultCase{"WideCut", int32Bytes(6) + "a\0", 4, "Internal Error: readWString"},
                      FaultCase{"WideNegative", int32Bytes(-2), 4, "Internal Error: readWString"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST_F(Readers, FailedSeekMakesTheNextReadFail) {
    setQuietMode();
    LauncherFile file = open(int32Bytes(1));
    // A seek to a negative offset does not end the process itself, because it runs outside
    // EXPECT_EXIT. The failure shows up on the next read.
    seekTo(file, -4);
    EXPECT_EXIT(readInt(file), ::testing::ExitedWithCode(1), "Internal Error: readInt");
}

TEST(BlockStart, ElfContentOfAnExecutableEndsAtItsSize) {
    // The block start of a PE image is found another way, so this test runs only where executables
    // are ELF.
    if (platform::kPeExecutable) GTEST_SKIP() << "ELF layout only";
    LauncherFile file;
    file.handle = platform::OpenFile(platform::openFileForRead(exePath()));
    ASSERT_TRUE(file.handle.isOpen());
    file.size = platform::fileSize(file.handle.get());
    EXPECT_EQ(elfBlockStart(file), file.size);
}

}  // namespace
