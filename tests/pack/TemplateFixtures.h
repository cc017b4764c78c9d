// Small hand-made template launchers: just enough PE or ELF header for the builder to find the content end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pack_test {

struct PeSection {
    uint32_t rawOffset;  // PointerToRawData
    uint32_t rawSize;    // SizeOfRawData
};

// A PE32+ image with the given section table, padded or cut to fileSize bytes.
std::string peTemplate(const std::vector<PeSection>& sections, size_t fileSize);
// One section whose raw data ends the 1024-byte file.
std::string simplePe();

struct ElfSection {
    uint32_t type;  // 1 PROGBITS, 8 NOBITS
    uint64_t offset;
    uint64_t size;
};

// A 64-bit little-endian ELF with one program header at 64 and the given section header table, padded or cut to
// fileSize bytes.
std::string elfTemplate(uint64_t sectionTableOffset, const std::vector<ElfSection>& sections, size_t fileSize);
// Section data, a NOBITS section reaching far past the end, and the section header table last; 352 bytes.
std::string simpleElf();

}  // namespace pack_test
