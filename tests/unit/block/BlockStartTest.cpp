/*
 * Builds small 64-bit ELF images in memory to check where elfBlockStart puts the data block: right
 * after the end of the last section whose data is stored in the file. A second table places the
 * program or section header table at offsets at or beyond the signed 64-bit range. It expects the
 * load to end with the read error text, not to find the empty block that sits after the section.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "TestFiles.h"
#include "block/BlockStart.h"
#include "block/DataBlock.h"
#include "platform/PlatformFile.h"
#include "report/Messages.h"

namespace {

using testing_support::int32Bytes;
using testing_support::int64Bytes;

std::string int16Bytes(uint16_t value) {
    // The low byte comes first, matching the little-endian 32- and 64-bit encoders.
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// These offsets and counts are copied into the matching header fields, so a test can place the
// header tables anywhere, even at offsets beyond the file.
struct ElfTables {
    int64_t programOffset;
    uint16_t programCount;
    int64_t sectionOffset;
    uint16_t sectionCount;
};

// A 64-bit ELF header: program entries of 56 bytes, section entries of 64.
std::string elfHeader(const ElfTables& tables) {
    // The literal is split after "\x7f" so that the following 'E', which is a hex digit, is not
    // taken into the escape. The explicit length 8 keeps the trailing NUL byte.
    return std::string(
               "\x7f"
               "ELF\x02\x01\x01\x00",
               8) +
           std::string(8, '\0') + int16Bytes(2) + int16Bytes(62) + int32Bytes(1) + int64Bytes(0) +
           int64Bytes(tables.programOffset) + int64Bytes(tables.sectionOffset) + int32Bytes(0) + int16Bytes(64) +
           int16Bytes(56) + int16Bytes(tables.programCount) + int16Bytes(64) + int16Bytes(tables.sectionCount) +
           int16Bytes(0);
}

// One section header of the given type whose data lies at `offset`.
std::string sectionHeader(int32_t type, int64_t offset, int64_t size) {
    // 4 + 4 + 16 + 8 + 8 + 24 bytes make up the 64-byte entry that the header declares.
    return int32Bytes(0) + int32Bytes(type) + std::string(16, '\0') + int64Bytes(offset) + int64Bytes(size) +
           std::string(24, '\0');
}

class ElfBlockStart : public ::testing::Test {
protected:
    LauncherFile open(const std::string& bytes) {
        std::string path = dir.file("launcher");
        testing_support::writeBytes(path, bytes);
        LauncherFile file;
        file.handle = platform::OpenFile(platform::openFileForRead(path));
        file.size = platform::fileSize(file.handle.get());
        return file;
    }
    testing_support::TempDir dir;
};

TEST_F(ElfBlockStart, EndsAfterTheLastFileBackedSection) {
    // The 64-byte header and two 64-byte section entries end at byte 192. The type 1 section
    // covers the 8 bytes from 192 to 200. The type 8 section reaches 4096 but is not counted, so
    // the answer is 200.
    std::string bytes = elfHeader({0, 0, 64, 2}) + sectionHeader(1, 192, 8) + sectionHeader(8, 0, 4096) + "8 bytes.";
    LauncherFile launcher = open(bytes);
    EXPECT_EQ(elfBlockStart(launcher), 200);
}

struct OutOfRangeCase {
    const char* name;
    ElfTables tables;
};

class ElfTablesOutOfRange : public ElfBlockStart, public ::testing::WithParamInterface<OutOfRangeCase> {};

// A table that ends past every 64-bit offset lies past the end of the file, so the
// load stops with the text of a read that cannot complete, even though an empty
// data block follows the last section.
TEST_P(ElfTablesOutOfRange, StopTheLoadWithTheReadError) {
    setQuietMode();
    // The empty block follows the section directly, so only the out-of-range table offsets can
    // make the load fail.
    std::string emptyBlock = int32Bytes(static_cast<int32_t>(0xE8E413D5)) + int32Bytes(0) + int32Bytes(0);
    LauncherFile launcher = open(elfHeader(GetParam().tables) + sectionHeader(1, 0, 64) + emptyBlock);
    // Both calls run inside EXPECT_EXIT, so the expected exit may come from either elfBlockStart
    // or readLauncherTables.
    EXPECT_EXIT(readLauncherTables(launcher, elfBlockStart(launcher)), ::testing::ExitedWithCode(1),
                "^Internal Error: readInt\n$");
}

INSTANTIATE_TEST_SUITE_P(Table, ElfTablesOutOfRange,
                         ::testing::Values(OutOfRangeCase{"ProgramTableAtTheLastOffset", {INT64_MAX, 1, 64, 1}},
                                           OutOfRangeCase{"SectionTableAtTheLastOffset", {64, 0, INT64_MAX - 10, 2}},
                                           OutOfRangeCase{"ProgramTableAboveTheSignedRange", {-64, 1, 64, 1}},
                                           OutOfRangeCase{"SectionTableAboveTheSignedRange", {0, 0, INT64_MIN, 1}}),
                         [](const ::testing::TestParamInfo<OutOfRangeCase>& info) { return info.param.name; });

}  // namespace
