// The PE and ELF fields only the builder writes or reads (the launcher's share is in the catalogue).
#pragma once

#include <cstdint>

namespace pack {

namespace pe_field {
// In the optional header.
constexpr uint64_t kMagic = 0;                // 0x10B PE32, 0x20B PE32+
constexpr uint64_t kInitialisedDataSize = 8;  // SizeOfInitializedData
constexpr uint64_t kSectionAlignment = 32;
constexpr uint64_t kFileAlignment = 36;
constexpr uint64_t kImageSize = 56;    // SizeOfImage
constexpr uint64_t kHeadersSize = 60;  // SizeOfHeaders
constexpr uint64_t kChecksum = 64;     // CheckSum
constexpr uint64_t kSubsystem = 68;
constexpr uint64_t kWindowsGui = 2;            // IMAGE_SUBSYSTEM_WINDOWS_GUI
constexpr uint64_t kDirectoryCount32 = 92;     // NumberOfRvaAndSizes, PE32
constexpr uint64_t kDirectoryCountPlus = 108;  // NumberOfRvaAndSizes, PE32+
constexpr uint64_t kDirectories32 = 96;        // the data directory array, PE32
constexpr uint64_t kDirectoriesPlus = 112;     // the data directory array, PE32+
constexpr uint64_t kDirectoryEntrySize = 8;    // VirtualAddress, Size
// In a section header.
constexpr uint64_t kNameSize = 8;
constexpr uint64_t kVirtualSize = 8;
constexpr uint64_t kVirtualAddress = 12;
constexpr uint64_t kRelocationsFrom = 24;  // relocations and line numbers, through kCharacteristics
constexpr uint64_t kCharacteristics = 36;
}  // namespace pe_field

namespace elf_field {
constexpr uint64_t kSectionAlignment = 48;  // in a section header: sh_addralign (8 bytes)
}  // namespace elf_field

}  // namespace pack
