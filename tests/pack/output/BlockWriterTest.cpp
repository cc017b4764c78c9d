/*
 * Checks the exact bytes writeBlock produces for a PackPlan, and the copy helper used for masked
 * byte streams. The block is a magic value, the narrow table, the wide table and then one record
 * per file, with all integers little-endian. Tables come out in std::map key order, negatives
 * first, and each entry is a 32-bit key, a 32-bit length and the bytes. A file record is a 64-bit
 * length followed by the file's bytes XORed with 0x88.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "PackError.h"
#include "PackTestFiles.h"
#include "output/BlockWriter.h"
#include "output/ByteCopy.h"

namespace {

using pack_test::bytes;

TEST(BlockWriter, WritesTheExactLayout) {
    pack_test::TempDir dir;
    pack_test::writeBytes(dir.file("a.bin"), bytes("\x00\x88\xFF\x41"));
    pack_test::writeBytes(dir.file("empty.bin"), "");
    pack::PackPlan plan;
    plan.narrow = {{101, "T\xC3\xA9"}, {2002, "2"}, {-3, ""}};
    plan.wide = {{7, bytes("\xE9\0")}, {-1, bytes("A\0")}};
    plan.files = {dir.file("a.bin"), dir.file("empty.bin")};

    std::ostringstream out;
    pack::writeBlock(out, plan);

    // -3 is FD FF FF FF in two's complement, 101 is 0x65 and 2002 is 0x7D2 (D2 07). Wide values go
    // out as stored. a.bin's 00 88 FF 41 XOR 88 gives 88 00 77 C9, and the empty file is a zero
    // length with no bytes.
    const std::string expected = bytes(
        "\xD5\x13\xE4\xE8"  // magic
        "\x03\x00\x00\x00"  // narrow count
        "\xFD\xFF\xFF\xFF"
        "\x00\x00\x00\x00"  // -3: ""
        "\x65\x00\x00\x00"
        "\x03\x00\x00\x00"
        "T\xC3\xA9"  // 101
        "\xD2\x07\x00\x00"
        "\x01\x00\x00\x00"
        "2"                 // 2002
        "\x02\x00\x00\x00"  // wide count
        "\xFF\xFF\xFF\xFF"
        "\x02\x00\x00\x00"
        "A\x00"  // -1
        "\x07\x00\x00\x00"
        "\x02\x00\x00\x00"
        "\xE9\x00"  // 7
        "\x04\x00\x00\x00\x00\x00\x00\x00"
        "\x88\x00\x77\xC9"                    // a.bin, XOR 0x88
        "\x00\x00\x00\x00\x00\x00\x00\x00");  // empty.bin
    EXPECT_EQ(out.str(), expected);
}

TEST(BlockWriter, EmptyPlanIsMagicAndTwoZeroCounts) {
    std::ostringstream out;
    // Without files, no records follow the two zero counts.
    pack::writeBlock(out, pack::PackPlan{});
    EXPECT_EQ(out.str(), bytes("\xD5\x13\xE4\xE8\0\0\0\0\0\0\0\0"));
}

TEST(BlockWriter, PayloadsLargerThanOneChunkStreamWhole) {
    pack_test::TempDir dir;
    // Two full chunks plus five bytes force a partial last chunk. The varied byte values make a
    // lost or repeated chunk show.
    std::string content(2 * pack::kCopyChunkSize + 5, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 251);
    pack_test::writeBytes(dir.file("big.bin"), content);

    std::ostringstream out;
    pack::writePayloadRecord(out, dir.file("big.bin"));

    std::string record = out.str();
    ASSERT_EQ(record.size(), 8 + content.size());
    EXPECT_EQ(record.substr(0, 8), pack_test::int64Bytes(static_cast<int64_t>(content.size())));
    for (size_t i = 0; i < content.size(); ++i)
        ASSERT_EQ(static_cast<char>(record[8 + i] ^ 0x88), content[i]) << "at " << i;
}

TEST(BlockWriter, MissingIncludedFileIsNamed) {
    pack_test::TempDir dir;
    std::ostringstream out;
    try {
        pack::writePayloadRecord(out, dir.file("absent.jar"));
        FAIL() << "no error";
    } catch (const pack::PackError& error) {
        EXPECT_NE(std::string(error.what()).find("included file '" + dir.file("absent.jar") + "'"), std::string::npos)
            << error.what();
    }
}

// Asking for 4 bytes from a 3-byte stream must throw rather than write a short copy.
TEST(ByteCopy, InputEndingEarlyIsAnError) {
    std::istringstream in("abc");
    std::ostringstream out;
    EXPECT_THROW(pack::copyBytes(in, out, 4, 0, "src"), pack::PackError);
}

// With mask 0x01, "abcd" becomes '`', 'c', 'b', 'e'. The second copy picks up at "ef", so exactly
// the count is consumed from the stream.
TEST(ByteCopy, CopiesExactlyTheCountWithTheMask) {
    std::istringstream in("abcdef");
    std::ostringstream out;
    pack::copyBytes(in, out, 4, 0x01, "src");
    EXPECT_EQ(out.str(), "`cbe");
    std::ostringstream plain;
    pack::copyBytes(in, plain, 2, 0, "src");
    EXPECT_EQ(plain.str(), "ef");
}

}  // namespace
