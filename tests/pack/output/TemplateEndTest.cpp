/*
 * Checks checkedTemplateEnd, which reads a PE or ELF template's headers to find where its content
 * ends. It refuses a file longer than that, since this means a block or trailing data is already
 * there, and it refuses headers it cannot read. outcome folds each result into one string so both
 * kinds compare in one table: the end offset in decimal, or the error message cut at its first
 * ':'. Templates come from fixture builders, and withByte corrupts single header bytes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "PackError.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"
#include "output/TemplateEnd.h"

namespace {

using pack_test::ElfSection;
using pack_test::elfTemplate;
using pack_test::peTemplate;
using pack_test::simpleElf;
using pack_test::simplePe;

// The outcome of checkedTemplateEnd: the content end, or the start of its error message.
std::string outcome(const std::string& image) {
    std::istringstream in(image);
    try {
        return std::to_string(pack::checkedTemplateEnd(in, static_cast<int64_t>(image.size()), "t"));
    } catch (const pack::PackError& error) {
        std::string message = error.what();
        // Only the leading phrase before the first ':' is kept, which is what the case tables
        // list.
        return message.substr(0, message.find(':'));
    }
}

const std::string kUnreadable = "cannot read the template's headers";
const std::string kCarriesBlock = "the template already carries a block or has trailing data";

std::string withByte(std::string image, size_t offset, char value) {
    image[offset] = value;
    return image;
}

struct TemplateCase {
    const char* description;
    std::string image;
    std::string expected;
};

// The end comes from the last section header in the table, not from the furthest section. With
// sections ending at 1124 and then 1024, the content ends at 1024 and the rest counts as trailing
// data. e_lfanew is the 4-byte little-endian field at offset 60. Setting its top byte 63 to 0x80
// makes it negative, and setting byte 61 to 0x7f pushes it past the end.
TEST(TemplateEnd, PeTemplates) {
    const TemplateCase cases[] = {
        {"one section ending the file", simplePe(), "1024"},
        {"two sections", peTemplate({{512, 512}, {1024, 100}}, 1124), "1124"},
        {"the last section header counts, not the furthest", peTemplate({{1024, 100}, {512, 512}}, 1124),
         kCarriesBlock},
        {"trailing byte", simplePe() + "x", kCarriesBlock},
        {"cut one byte short", simplePe().substr(0, 1023), kUnreadable},
        {"no sections", peTemplate({}, 1024), kUnreadable},
        {"no PE signature", withByte(simplePe(), 65, 'X'), kUnreadable},
        {"e_lfanew past the end", withByte(simplePe(), 61, '\x7f'), kUnreadable},
        {"e_lfanew negative", withByte(simplePe(), 63, '\x80'), kUnreadable},
        {"section table past the end", peTemplate({{0, 300}}, 300), kUnreadable},
        {"only the DOS signature", "MZ", kUnreadable},
    };
    for (const TemplateCase& c : cases) EXPECT_EQ(outcome(c.image), c.expected) << c.description;
}

// ELF byte 4 set to 1 marks 32-bit and byte 5 set to 2 marks big-endian, and both are refused.
// NOBITS sections take no file room, and an empty section table is ignored wherever it points. An
// offset near 2^64 would wrap once its size is added, so it must be refused rather than read as a
// small end.
TEST(TemplateEnd, ElfTemplates) {
    const TemplateCase cases[] = {
        {"section header table last, NOBITS past the end ignored", simpleElf(), "352"},
        {"section data after the header table", elfTemplate(120, {{0, 0, 0}, {1, 312, 88}, {8, 400, 5000}}, 400),
         "400"},
        {"program headers furthest, no sections", elfTemplate(0, {}, 120), "120"},
        {"an empty section table takes no room wherever it points", elfTemplate(5000, {}, 120), "120"},
        {"a section reaching past the end", elfTemplate(160, {{1, 120, 500}}, 224), kUnreadable},
        {"trailing bytes", simpleElf() + "block", kCarriesBlock},
        {"cut short", simpleElf().substr(0, 351), kUnreadable},
        {"32-bit", withByte(simpleElf(), 4, 1), kUnreadable},
        {"big-endian", withByte(simpleElf(), 5, 2), kUnreadable},
        {"section offset near 2^64", elfTemplate(160, {{1, ~uint64_t{0} - 4, 16}}, 224), kUnreadable},
        {"header cut short", simpleElf().substr(0, 40), kUnreadable},
    };
    for (const TemplateCase& c : cases) EXPECT_EQ(outcome(c.image), c.expected) << c.description;
}

TEST(TemplateEnd, OtherFilesAreRefused) {
    // Empty input, a lone 'M', a script and zeros are neither PE nor ELF.
    for (const std::string& image :
         {std::string(), std::string("M"), std::string("#!/bin/sh\necho hi\n"), std::string(2048, '\0')})
        EXPECT_EQ(outcome(image), kUnreadable) << image;
}

TEST(TemplateEnd, ErrorsNameTheTemplateAndTheOffsets) {
    std::istringstream in(simplePe() + "xy");
    try {
        // 1026 is the file size: 1024 bytes of template plus "xy".
        pack::checkedTemplateEnd(in, 1026, "dir/launcher.exe");
        FAIL() << "no error";
    } catch (const pack::PackError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("'dir/launcher.exe'"), std::string::npos) << message;
        EXPECT_NE(message.find("content ends at byte 1024, file has 1026 bytes"), std::string::npos) << message;
    }
}

// A real linker's output, as the template launcher is built, ends where its headers say.
TEST(TemplateEnd, TheTestProgramItselfIsAnUnpackedTemplate) {
    // /proc/self/exe is the Linux link to the running binary, so a real linker-built ELF is at
    // hand.
    std::string image = pack_test::readBytes("/proc/self/exe");
    EXPECT_EQ(outcome(image), std::to_string(image.size()));
    EXPECT_EQ(outcome(image + "more"), kCarriesBlock);
}

}  // namespace
