// zelto-pack --inspect of a launcher whose resource table (ELF) or resource directory (PE) names the same bytes
// thousands of times, or bytes past its end: one clear error, at once, instead of a copy per entry.
#include <gtest/gtest.h>

#include <sstream>

#include "PackProcess.h"
#include "PackTestFiles.h"
#include "TemplateFixtures.h"
#include "codecs/Bytes.h"
#include "output/TemplateEnd.h"

namespace {

using pack_test::TempDir;

constexpr uint64_t kEntries = 3000;
const char kRefused[] = "the launcher's resources overlap or lie outside the file\n";

// A launcher packed with a 64 KiB splash image, so its resources have room for thousands of hostile entries.
std::string packedWithRoom(const TempDir& dir, const std::string& launcher) {
    pack_test::writeBytes(dir.file("launcher"), launcher);
    pack_test::writeBytes(dir.file("app.conf"), "main.class = a.Main\n");
    pack_test::writeBytes(dir.file("big.bin"), std::string(64 * 1024, 'x'));
    pack_test::ProcessResult packed = pack_test::runPackProcess(
        {"--template", "launcher", "--config", "app.conf", "--out", "out", "--no-runtime", "--splash-image", "big.bin"},
        dir.path().string());
    EXPECT_EQ(packed.exitCode, 0) << packed.standardError;
    return pack_test::readBytes(dir.file("out"));
}

// The table's entries, each covering `size` bytes from the table's start: the entry array itself, or past the end.
std::string withElfTable(std::string image, uint64_t size) {
    uint64_t table = image.rfind("ZRS1");
    EXPECT_NE(table, std::string::npos);
    pack::putLe(image, table + 4, kEntries, 4);
    for (uint64_t i = 0; i < kEntries; ++i) {
        uint64_t entry = table + 8 + 16 * i;
        pack::putLe(image, entry, 10, 4);
        pack::putLe(image, entry + 4, i + 1, 4);
        pack::putLe(image, entry + 8, 0, 4);
        pack::putLe(image, entry + 12, size, 4);
    }
    return image;
}

struct PeDirectory {
    uint64_t offset;  // in the file
    uint32_t rva;
};

PeDirectory peResourceDirectory(const std::string& image) {
    uint64_t signature = pack::getLe(image, 0x3C, 4, "test");
    uint64_t optional = signature + 24;
    bool plus = pack::getLe(image, optional, 2, "test") == 0x20B;
    uint32_t rva = static_cast<uint32_t>(pack::getLe(image, optional + (plus ? 112 : 96) + 8 * 2, 4, "test"));
    uint64_t sections = optional + pack::getLe(image, signature + 20, 2, "test");
    for (uint64_t i = 0; i < pack::getLe(image, signature + 6, 2, "test"); ++i) {
        uint64_t header = sections + 40 * i;
        uint64_t address = pack::getLe(image, header + 12, 4, "test");
        if (rva >= address && rva < address + pack::getLe(image, header + 16, 4, "test"))
            return {pack::getLe(image, header + 20, 4, "test") + (rva - address), rva};
    }
    ADD_FAILURE() << "no section holds the resource directory";
    return {0, 0};
}

void putDirectoryHeader(std::string& image, uint64_t at, uint64_t idEntries) {
    for (int field = 0; field < 16; field += 4) pack::putLe(image, at + field, 0, 4);
    pack::putLe(image, at + 14, idEntries, 2);
}

// One type with kEntries names that all lead to the same language directory and so to one data
// entry, whose data is the directory itself.
std::string withPeDirectory(std::string image) {
    PeDirectory directory = peResourceDirectory(image);
    uint64_t root = directory.offset, names = 24, language = names + 16 + 8 * kEntries, data = language + 24;
    putDirectoryHeader(image, root, 1);
    pack::putLe(image, root + 16, 10, 4);
    pack::putLe(image, root + 20, 0x80000000 | names, 4);
    putDirectoryHeader(image, root + names, kEntries);
    for (uint64_t i = 0; i < kEntries; ++i) {
        pack::putLe(image, root + names + 16 + 8 * i, i + 1, 4);
        pack::putLe(image, root + names + 20 + 8 * i, 0x80000000 | language, 4);
    }
    putDirectoryHeader(image, root + language, 1);
    pack::putLe(image, root + language + 16, 0, 4);
    pack::putLe(image, root + language + 20, data, 4);
    pack::putLe(image, root + data, directory.rva, 4);
    pack::putLe(image, root + data + 4, data + 16, 4);
    pack::putLe(image, root + data + 8, 0, 8);
    return image;
}

// One type with a long text name over many leaves: 300 names that share a language directory of 200 entries, so
// 60000 leaves, each of which would carry its own copy of the type's 15000-unit name (1.8 GB from 64 KiB).
std::string withRepeatedLongTypeName(std::string image) {
    constexpr uint64_t kNames = 300, kLanguages = 200, kNameUnits = 15000;
    PeDirectory directory = peResourceDirectory(image);
    uint64_t root = directory.offset, names = 24, language = names + 16 + 8 * kNames;
    uint64_t data = language + 16 + 8 * kLanguages, text = data + 16;
    putDirectoryHeader(image, root, 1);
    pack::putLe(image, root + 16, 0x80000000 | text, 4);
    pack::putLe(image, root + 20, 0x80000000 | names, 4);
    putDirectoryHeader(image, root + names, kNames);
    for (uint64_t i = 0; i < kNames; ++i) {
        pack::putLe(image, root + names + 16 + 8 * i, i + 1, 4);
        pack::putLe(image, root + names + 20 + 8 * i, 0x80000000 | language, 4);
    }
    putDirectoryHeader(image, root + language, kLanguages);
    for (uint64_t i = 0; i < kLanguages; ++i) {
        pack::putLe(image, root + language + 16 + 8 * i, i, 4);
        pack::putLe(image, root + language + 20 + 8 * i, data, 4);
    }
    pack::putLe(image, root + data, directory.rva, 4);
    pack::putLe(image, root + data + 4, 16, 4);
    pack::putLe(image, root + data + 8, 0, 8);
    pack::putLe(image, root + text, kNameUnits, 2);
    for (uint64_t i = 0; i < kNameUnits; ++i) pack::putLe(image, root + text + 2 + 2 * i, 'T', 2);
    return image;
}

// Reading such a directory copies no more name text than a real one could need: one clear error at once, whether
// inspected or used as a template to pack with.
TEST(HostileResources, ANameRepeatedOverEveryLeafIsOneClearError) {
    TempDir dir;
    std::string pe = withRepeatedLongTypeName(packedWithRoom(dir, pack_test::simplePe()));
    pack_test::writeBytes(dir.file("repeated.exe"), pe);
    const std::string refused = "the launcher's resource names are repeated beyond any real resource directory";
    pack_test::ProcessResult inspected = pack_test::runPackProcess({"--inspect", "repeated.exe"}, dir.path().string());
    EXPECT_EQ(inspected.exitCode, 1);
    EXPECT_EQ(inspected.standardError, "zelto-pack: 'repeated.exe': " + refused + "\n");
    // The same directory in a template: its content without the block.
    std::istringstream in(pe);
    pack_test::writeBytes(
        dir.file("template.exe"),
        pe.substr(0, static_cast<size_t>(pack::templateContentEnd(in, static_cast<int64_t>(pe.size())))));
    pack_test::ProcessResult packed = pack_test::runPackProcess(
        {"--template", "template.exe", "--config", "app.conf", "--out", "again", "--splash-image", "big.bin"},
        dir.path().string());
    EXPECT_EQ(packed.exitCode, 1);
    EXPECT_NE(packed.standardError.find(refused), std::string::npos) << packed.standardError;
}

TEST(HostileResources, OverlappingOrOutOfFileEntriesAreOneClearError) {
    TempDir dir;
    std::string elf = packedWithRoom(dir, pack_test::readBytes(ZELTO_LINUX_TEMPLATE));
    std::string pe = packedWithRoom(dir, pack_test::simplePe());
    const std::pair<const char*, std::string> cases[] = {
        {"overlapping.elf", withElfTable(elf, 8 + 16 * kEntries)},
        {"outside.elf", withElfTable(elf, 0x7FFFFFFF)},
        {"overlapping.exe", withPeDirectory(pe)},
    };
    for (const auto& [file, bytes] : cases) {
        pack_test::writeBytes(dir.file(file), bytes);
        pack_test::ProcessResult result = pack_test::runPackProcess({"--inspect", file}, dir.path().string());
        EXPECT_EQ(result.exitCode, 1) << file;
        EXPECT_EQ(result.standardError, "zelto-pack: '" + std::string(file) + "': " + kRefused) << file;
    }
}

}  // namespace
