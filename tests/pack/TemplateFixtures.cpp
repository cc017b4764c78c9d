/*
 * Builds small PE32+ and 64-bit ELF images in memory, with only the header fields the builder
 * reads to find where a template's content ends. Each image starts as patterned filler. The header
 * region is then zeroed and fields are written with put, which stores little-endian values and
 * grows the string when needed. Section tables are written one entry at a time by putPeSection or
 * putElfSection. Last, the image is resized to the requested file size, which can cut off tables
 * that lie past it. simplePe and simpleElf are fixed layouts built on the two templates.
 */
#include "TemplateFixtures.h"

#include <algorithm>

namespace pack_test {

namespace {

constexpr size_t kPeHeaders = 64;          // e_lfanew
constexpr size_t kPeOptionalSize = 240;    // PE32+ optional header
constexpr size_t kElfProgramHeaders = 64;  // e_phoff
constexpr size_t kElfProgramEntry = 56;
constexpr size_t kElfSectionEntry = 64;

// Writes value little-endian at offset, first growing the string with NULs when it is too short:
// put(image, 60, 64, 4) stores 40 00 00 00 in bytes 60 to 63.
void put(std::string& image, size_t offset, uint64_t value, int width) {
    if (image.size() < offset + width) image.resize(offset + width, '\0');
    for (int i = 0; i < width; ++i) image[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Recognisable filler, so a copy that drops or shifts bytes shows.
std::string filler(size_t size) {
    std::string image(size, '\0');
    // Byte i is i * 7 + 3 modulo 256: 3, 10, 17 and so on.
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<char>(i * 7 + 3);
    return image;
}

void putPeSection(std::string& image, size_t header, const PeSection& section, size_t index) {
    // The eight-byte name is ".sect" padded with NULs, the same for every section.
    image.replace(header, 8, std::string(".sect\0\0\0", 8));
    put(image, header + 8, section.rawSize, 4);
    // Virtual addresses step by 0x1000 from 0x1000, one page per section: index 0 at 0x1000, index
    // 1 at 0x2000. The virtual size equals the raw size.
    put(image, header + 12, 0x1000 * (index + 1), 4);
    put(image, header + 16, section.rawSize, 4);
    put(image, header + 20, section.rawOffset, 4);
}

void putElfSection(std::string& image, size_t header, const ElfSection& section) {
    put(image, header + 4, section.type, 4);
    put(image, header + 24, section.offset, 8);
    put(image, header + 32, section.size, 8);
}

}  // namespace

std::string peTemplate(const std::vector<PeSection>& sections, size_t fileSize) {
    // The section table starts right after the optional header, at 64 + 24 + 240 = 328, with 40
    // bytes per entry, so one section ends the headers at 368.
    size_t table = kPeHeaders + 24 + kPeOptionalSize;
    // The buffer holds the whole table even when fileSize is smaller; the resize below then cuts
    // the table off.
    std::string image = filler(std::max(fileSize, table + 40 * sections.size()));
    // Header bytes read as zero wherever no field is written, and bytes after the table keep the
    // filler.
    std::fill(image.begin(), image.begin() + table + 40 * sections.size(), '\0');
    image.replace(0, 2, "MZ");
    // The offset stored at 60 points at the PE signature at 64.
    put(image, 60, kPeHeaders, 4);
    image.replace(kPeHeaders, 4, std::string("PE\0\0", 4));
    put(image, kPeHeaders + 4, 0x8664, 2);  // x86-64
    put(image, kPeHeaders + 6, sections.size(), 2);
    put(image, kPeHeaders + 20, kPeOptionalSize, 2);
    put(image, kPeHeaders + 24, 0x20B, 2);  // PE32+ magic
    // Alignments, header size and an empty data directory, so resources can be added as a real template takes them.
    put(image, kPeHeaders + 24 + 32, 0x1000, 4);
    put(image, kPeHeaders + 24 + 36, 0x200, 4);
    put(image, kPeHeaders + 24 + 60, 0x200, 4);
    put(image, kPeHeaders + 24 + 108, 16, 4);
    for (size_t i = 0; i < sections.size(); ++i) putPeSection(image, table + 40 * i, sections[i], i);
    // The image is never shorter than fileSize at this point, so this only shrinks it.
    image.resize(fileSize);
    return image;
}

// Headers fill bytes 0 to 367, filler runs on from 368, and the section's raw data at 512 to 1023
// ends the file.
std::string simplePe() { return peTemplate({{512, 512}}, 1024); }

std::string elfTemplate(uint64_t sectionTableOffset, const std::vector<ElfSection>& sections, size_t fileSize) {
    // For simpleElf: 160 + 64 * 3 = 352, exactly the file size.
    size_t tableEnd = sectionTableOffset + kElfSectionEntry * sections.size();
    std::string image = filler(std::max(fileSize, tableEnd));
    // Zeroes the 64-byte file header and the single 56-byte program header at 64, which is bytes 0
    // to 119.
    std::fill(image.begin(), image.begin() + kElfProgramHeaders + kElfProgramEntry, '\0');
    std::fill(image.begin() + sectionTableOffset, image.begin() + tableEnd, '\0');
    // The literal is split so that the hex escape ends after 7f. Written as one string, \x7fELF
    // would take the E as a further hex digit.
    image.replace(0, 8,
                  std::string("\x7f"
                              "ELF\x02\x01\x01\x00",
                              8));
    put(image, 16, 2, 2);   // ET_EXEC
    put(image, 18, 62, 2);  // x86-64
    put(image, 20, 1, 4);
    put(image, 32, kElfProgramHeaders, 8);
    put(image, 40, sectionTableOffset, 8);
    // File header size, then the program header entry size and count (one), then the section
    // header entry size and count.
    put(image, 52, 64, 2);
    put(image, 54, kElfProgramEntry, 2);
    put(image, 56, 1, 2);
    put(image, 58, kElfSectionEntry, 2);
    put(image, 60, sections.size(), 2);
    // Only the type of the program header is set; its other fields stay zero.
    put(image, kElfProgramHeaders, 1, 4);  // PT_LOAD
    for (size_t i = 0; i < sections.size(); ++i)
        putElfSection(image, sectionTableOffset + kElfSectionEntry * i, sections[i]);
    image.resize(fileSize);
    return image;
}

// A null section, then 40 bytes of PROGBITS at 120, right after the program header and ending
// where the table starts. Then a NOBITS section at 160 whose 0x10000 bytes reach far past the
// 352-byte file. The section table fills 160 to 351.
std::string simpleElf() { return elfTemplate(160, {{0, 0, 0}, {1, 120, 40}, {8, 160, 0x10000}}, 352); }

}  // namespace pack_test
