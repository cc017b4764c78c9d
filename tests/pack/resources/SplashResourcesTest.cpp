// The splash resources the builder adds: a PE resource section (appended, or the template's own rebuilt in place)
// read back the way Windows walks it, the ELF resource section, and broken image files refused.
#include <gtest/gtest.h>

#include <sstream>

#include "ImageFiles.h"
#include "PackError.h"
#include "PackProcess.h"
#include "PackTestFiles.h"
#include "codecs/Bytes.h"
#include "output/TemplateEnd.h"
#include "resources/PeResourceDirectory.h"
#include "resources/SplashResources.h"

namespace {

using pack_test::TempDir;

// Written at offset 60, the value e_lfanew holds: where the PE signature starts.
constexpr uint64_t kNt = 128;             // e_lfanew
// The 4-byte signature and the 20-byte file header come before the optional header.
constexpr uint64_t kOptional = kNt + 24;  // PE32+ optional header
// 240 is the size written at kNt + 20: the PE32+ fixed fields plus 16 data-directory entries of 8
// bytes.
constexpr uint64_t kSectionTable = kOptional + 240;

// A PE32+ image with real alignments and two sections (.text, .data), ending at the last section's raw data.
std::string alignedPe() {
    // The headers take 0x400 bytes and each section's raw data takes 0x200, so the two sections
    // end exactly at 0x800.
    std::string image(0x800, '\0');
    image.replace(0, 2, "MZ");
    pack::putLe(image, 60, kNt, 4);
    image.replace(kNt, 4, std::string("PE\0\0", 4));
    pack::putLe(image, kNt + 4, 0x8664, 2);
    pack::putLe(image, kNt + 6, 2, 2);
    pack::putLe(image, kNt + 20, 240, 2);
    pack::putLe(image, kOptional, 0x20B, 2);
    pack::putLe(image, kOptional + 32, 0x1000, 4);  // section alignment
    pack::putLe(image, kOptional + 36, 0x200, 4);   // file alignment
    pack::putLe(image, kOptional + 56, 0x3000, 4);  // size of image
    pack::putLe(image, kOptional + 60, 0x400, 4);   // size of headers
    pack::putLe(image, kOptional + 108, 16, 4);     // data directories
    const char* names[] = {".text", ".data"};
    for (uint64_t i = 0; i < 2; ++i) {
        uint64_t header = kSectionTable + 40 * i;
        image.replace(header, 5, names[i]);
        pack::putLe(image, header + 8, 0x180, 4);
        // Virtual addresses 0x1000 and 0x2000 with a virtual size of 0x180, so the next free
        // aligned address is 0x3000, matching the size of image.
        pack::putLe(image, header + 12, 0x1000 * (i + 1), 4);
        pack::putLe(image, header + 16, 0x200, 4);
        pack::putLe(image, header + 20, 0x400 + 0x200 * i, 4);
    }
    // Fills the section data with a varying pattern, so any moved or overwritten byte shows up in
    // the comparisons.
    for (size_t i = 0x400; i < image.size(); ++i) image[i] = static_cast<char>(i * 13 + 1);
    return image;
}

uint64_t field(const std::string& image, uint64_t offset, int width) { return pack::getLe(image, offset, width, "x"); }

// Walks the resource directory the way the loader would: from its RVA in data directory 2
// (optional header + 112 + 2 * 8), mapping each RVA to a file offset through the section table.
// This works only for images whose headers sit where alignedPe puts them.
pack::ResourceList readBack(const std::string& image) {
    uint64_t sections = field(image, kNt + 6, 2);
    auto toOffset = [&](uint64_t rva, uint64_t size) -> uint64_t {
        for (uint64_t i = 0; i < sections; ++i) {
            uint64_t header = kSectionTable + 40 * i, va = field(image, header + 12, 4);
            // The whole range must lie within the section's raw data size, not just its start, or
            // the lookup fails.
            if (rva >= va && rva - va + size <= field(image, header + 16, 4))
                return field(image, header + 20, 4) + rva - va;
        }
        throw pack::PackError("outside");
    };
    return pack::readResourceDirectory(image, static_cast<uint32_t>(field(image, kOptional + 112 + 16, 4)), toOffset);
}

// Returns the first resource with this numeric type and this name, or nullptr when none matches.
const pack::Resource* find(const pack::ResourceList& list, uint32_t type, const pack::ResourceName& name) {
    for (const pack::Resource& resource : list)
        if (resource.type.id == type && resource.name == name) return &resource;
    return nullptr;
}

int64_t contentEnd(const std::string& image) {
    std::istringstream in(image);
    return pack::templateContentEnd(in, static_cast<int64_t>(image.size()));
}

// Owns the temporary directory, so the three written image files last exactly as long as the
// fixture.
struct SplashFiles {
    TempDir dir;
    pack::ResourceFiles files;
    std::string bmp, ico, png;

    SplashFiles() {
        // A 5×3 bitmap whose left two columns are red and the rest blue.
        bmp = test_images::bmpFile(5, 3, [](int x, int) { return x < 2 ? 0xFF0000u : 0x0000FFu; });
        ico = test_images::icoFile({16, 32}, 0x00FF00);
        png = test_images::pngFile(4, 4, [](int, int) { return 0x123456u; });
        pack_test::writeBytes(dir.file("a.bmp"), bmp);
        pack_test::writeBytes(dir.file("a.ico"), ico);
        pack_test::writeBytes(dir.file("a.png"), png);
        // The first three fields are the bitmap, icon and image paths; the iconOnly construction
        // in a later test relies on this order.
        files = {dir.file("a.bmp"), dir.file("a.ico"), dir.file("a.png"), "", {}};
    }
};

TEST(PeResources, AppendedSectionIsLastAndDescribedByTheHeaders) {
    SplashFiles splash;
    std::string original = alignedPe();
    std::string image = pack::withPeResources(original, splash.files);

    // Holds only if the old section data still sits at 0x400–0x800 and everything new starts at
    // 0x800, the old end of the file.
    EXPECT_EQ(image.substr(0x400), original.substr(0x400, 0x400) + image.substr(0x800));  // section data untouched
    EXPECT_EQ(field(image, kNt + 6, 2), 3u);
    // The third 40-byte section header, just after the two from alignedPe.
    uint64_t header = kSectionTable + 80;
    EXPECT_EQ(image.substr(header, 8), std::string(".rsrc\0\0\0", 8));
    EXPECT_EQ(field(image, header + 12, 4), 0x3000u);  // next section-aligned address
    EXPECT_EQ(field(image, header + 20, 4), 0x800u);
    // The raw size is padded to the file alignment of 0x200.
    EXPECT_EQ(field(image, header + 16, 4) % 0x200, 0u);
    // Initialized data, readable.
    EXPECT_EQ(field(image, header + 36, 4), 0x40000040u);
    EXPECT_EQ(field(image, kOptional + 112 + 16, 4), 0x3000u);
    EXPECT_EQ(field(image, kOptional + 112 + 20, 4), field(image, header + 8, 4));
    // The size of image grows to cover the new section, rounded up to the 0x1000 section
    // alignment.
    EXPECT_EQ(field(image, kOptional + 56, 4), pack::alignUp(0x3000 + field(image, header + 8, 4), 0x1000));
    EXPECT_EQ(contentEnd(image), static_cast<int64_t>(image.size()));  // the block will follow the new section
}

TEST(PeResources, DirectoryHoldsTheBitmapIconGroupAndImage) {
    SplashFiles splash;
    pack::ResourceList list = readBack(pack::withPeResources(alignedPe(), splash.files));
    // Bitmap, image, icon group and the group's two icon images: 5 resources.
    ASSERT_EQ(list.size(), 5u);
    const pack::Resource* bitmap = find(list, pack::kBitmapType, {pack::kSplashId, {}});
    ASSERT_TRUE(bitmap);
    // A bitmap resource holds the file without its 14-byte BMP file header.
    EXPECT_EQ(bitmap->data, splash.bmp.substr(14));
    const pack::Resource* image = find(list, pack::kDataType, {pack::kSplashId, {}});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->data, splash.png);
    const pack::Resource* group = find(list, pack::kIconGroupType, {0, pack::kSplashIconName});
    ASSERT_TRUE(group);
    // A 6-byte group header and one 14-byte entry per image, where the ICO file uses 16-byte
    // entries.
    ASSERT_EQ(group->data.size(), 6u + 2 * 14);
    for (uint64_t i = 0; i < 2; ++i) {
        // The 2-byte field at entry offset 12 holds the id of the icon resource this entry refers
        // to.
        uint32_t id = static_cast<uint32_t>(field(group->data, 6 + 14 * i + 12, 2));
        const pack::Resource* icon = find(list, pack::kIconType, {id, {}});
        ASSERT_TRUE(icon) << id;
        // In the ICO file, an entry holds the image size at offset 8 and the file offset at offset
        // 12.
        uint64_t offset = field(splash.ico, 6 + 16 * i + 12, 4), size = field(splash.ico, 6 + 16 * i + 8, 4);
        EXPECT_EQ(icon->data, splash.ico.substr(offset, size));
        // The first 12 bytes of each entry are copied unchanged; only the last field differs
        // between file and group.
        EXPECT_EQ(group->data.substr(6 + 14 * i, 12), splash.ico.substr(6 + 16 * i, 12));
    }
}

TEST(PeResources, SecondRunRebuildsTheLastSectionInPlaceAndKeepsOtherResources) {
    SplashFiles splash;
    pack::ResourceFiles iconOnly{"", splash.files.icon, "", "", {}};
    // The first run builds the .rsrc section; the second must find it as the last section and
    // rebuild it.
    std::string first = pack::withPeResources(alignedPe(), iconOnly);
    std::string second = pack::withPeResources(first, splash.files);

    EXPECT_EQ(field(second, kNt + 6, 2), 3u);  // no further section
    EXPECT_EQ(field(second, kOptional + 112 + 16, 4), 0x3000u);
    EXPECT_EQ(contentEnd(second), static_cast<int64_t>(second.size()));
    pack::ResourceList list = readBack(second);
    EXPECT_EQ(list.size(), 5u);  // the first group's images went with it
    const pack::Resource* group = find(list, pack::kIconGroupType, {0, pack::kSplashIconName});
    ASSERT_TRUE(group);
    // The new group's images are expected under ids 3 and 4, and the group's first entry must
    // point to id 3.
    for (uint32_t id : {3u, 4u}) EXPECT_TRUE(find(list, pack::kIconType, {id, {}})) << id;
    EXPECT_EQ(field(group->data, 6 + 12, 2), 3u);
    EXPECT_TRUE(find(list, pack::kBitmapType, {pack::kSplashId, {}}));
}

TEST(ElfResources, SectionOfItsOwnBeforeTheBlock) {
    SplashFiles splash;
    std::string elf = pack_test::readBytes(ZELTO_LINUX_TEMPLATE);
    std::string image = pack::withElfResources(elf, splash.files);
    // Only the leading 40 header bytes must match; later header fields may change as a section is
    // added.
    EXPECT_EQ(image.substr(0, 40), elf.substr(0, 40));
    EXPECT_EQ(contentEnd(image), static_cast<int64_t>(image.size()));
    // Searched from the old end of the file, so only a table in the added bytes counts.
    size_t table = image.find("ZRS1", elf.size());
    ASSERT_NE(table, std::string::npos);
    // The count sits at table + 4; 16-byte entries start at table + 8, with the type at 0, the
    // data offset from the table start at 8 and the size at 12.
    EXPECT_EQ(field(image, table + 4, 4), 3u);
    const std::pair<uint32_t, std::string*> expected[] = {
        {pack::kBitmapType, &splash.bmp}, {pack::kIconGroupType, &splash.ico}, {pack::kDataType, &splash.png}};
    for (uint64_t i = 0; i < 3; ++i) {
        uint64_t entry = table + 8 + 16 * i;
        EXPECT_EQ(field(image, entry, 4), expected[i].first);
        // Unlike the PE directory, the ELF table keeps each file whole, header included.
        EXPECT_EQ(image.substr(table + field(image, entry + 8, 4), field(image, entry + 12, 4)), *expected[i].second);
    }
    EXPECT_THROW(pack::withElfResources(image, splash.files), pack::PackError);  // carries resources already
}

TEST(PackProcess, ResourceOptionsAndConfigKeysReachTheLauncher) {
    TempDir dir;
    pack_test::writeBytes(dir.file("launcher"), alignedPe());
    // The image path in the config is resolved against the config file's own directory, not the
    // working directory.
    pack_test::writeBytes(dir.file("cfg/app.conf"), "splash.image = pictures/a.png\n");
    std::string png = test_images::pngFile(2, 2, [](int, int) { return 0xABCDEFu; });
    pack_test::writeBytes(dir.file("cfg/pictures/a.png"), png);
    pack_test::writeBytes(dir.file("a.bmp"), test_images::bmpFile(3, 3, [](int, int) { return 0x010203u; }));
    pack_test::ProcessResult result = pack_test::runPackProcess(
        {"--template", "launcher", "--config", "cfg/app.conf", "--out", "packed", "--splash-bitmap=a.bmp"},
        dir.path().string());
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    std::string packed = pack_test::readBytes(dir.file("packed"));
    // contentEnd finds where the launcher ends and the appended block begins.
    std::string image = packed.substr(0, static_cast<size_t>(contentEnd(packed)));
    pack::ResourceList list = readBack(image);
    ASSERT_EQ(list.size(), 3u);  // and the manifest every Windows launcher gets
    EXPECT_TRUE(find(list, 24, {1, {}}));
    EXPECT_EQ(find(list, pack::kDataType, {pack::kSplashId, {}})->data, png);
    EXPECT_TRUE(find(list, pack::kBitmapType, {pack::kSplashId, {}}));
    // The block's magic, 0xE8E413D5 read little-endian.
    EXPECT_EQ(packed.substr(image.size(), 4), std::string("\xD5\x13\xE4\xE8", 4));  // the block follows

    pack_test::writeBytes(dir.file("bad.bmp"), "BM not really");
    // Same option in its two-argument form; the file is a bad BMP this time.
    result = pack_test::runPackProcess({"--template", "launcher", "--out", "other", "--splash-bitmap", "bad.bmp"},
                                       dir.path().string());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.standardError.find("zelto-pack: splash bitmap 'bad.bmp' is not a usable BMP file"),
              std::string::npos)
        << result.standardError;
    // A refused resource must leave no output file behind.
    EXPECT_FALSE(pack_test::exists(dir.file("other")));
}

struct BrokenFile {
    const char* name;
    std::string bitmap;
    std::string icon;
    const char* message;
};

class BrokenResource : public ::testing::TestWithParam<BrokenFile> {};

// Each broken file must be refused by both the PE and the ELF path, and the error must name the
// file by its path.
TEST_P(BrokenResource, IsRefusedWithItsName) {
    TempDir dir;
    pack::ResourceFiles files;
    if (!GetParam().bitmap.empty()) {
        pack_test::writeBytes(dir.file("x.bmp"), GetParam().bitmap);
        files.bitmap = dir.file("x.bmp");
    } else {
        pack_test::writeBytes(dir.file("x.ico"), GetParam().icon);
        files.icon = dir.file("x.ico");
    }
    for (const std::string& image : {alignedPe(), pack_test::readBytes(ZELTO_LINUX_TEMPLATE)}) {
        try {
            pack::withResources(image, files);
            // Reached only if withResources returned without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const pack::PackError& error) {
            EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(dir.path().string()), std::string::npos) << error.what();
        }
    }
}

// A 4×4 24-bit bitmap: 54 header bytes plus 4 rows of 12 bytes, 102 bytes in all.
std::string goodBmp() {
    return test_images::bmpFile(4, 4, [](int, int) { return 0u; });
}
std::string withByte(std::string bytes, size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Pack, BrokenResource,
    ::testing::Values(BrokenFile{"NotBmp", "PNG........................................", "", "no BMP file header"},
                      BrokenFile{"TooShort", "BM", "", "no BMP file header"},
                      BrokenFile{"PixelsCut", goodBmp().substr(0, 70), "", "pixel data"},
                      BrokenFile{"HeaderSize", withByte(goodBmp(), 14, 41), "", "unknown header size"},
                      BrokenFile{"ZeroWidth", withByte(goodBmp(), 18, 0), "", "impossible size"},
                      BrokenFile{"BitCount", withByte(goodBmp(), 28, 7), "", "unsupported bit count"},
                      BrokenFile{"PixelsInHeader", withByte(goodBmp(), 10, 20), "", "overlap"},
                      BrokenFile{"NotIco", "", std::string("\0\0\2\0\1\0", 6), "no icon header"},
                      BrokenFile{"NoImages", "", std::string("\0\0\1\0\0\0", 6), "no image"},
                      BrokenFile{"EntryCut", "", std::string("\0\0\1\0\1\0\x10\x10", 8), "icon entry"},
                      BrokenFile{"ImageOutside", "", withByte(test_images::icoFile({16}, 0), 19, 9), "icon image"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
