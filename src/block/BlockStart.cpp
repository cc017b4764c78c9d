/*
 * Finds where the executable's own content ends, which is where the appended data block starts,
 * for a PE or a 64-bit ELF file. The PE path follows e_lfanew to the section table and returns the
 * end of the raw data of the last section header. The ELF path takes the furthest end among the
 * program header table, the section header table and every section that occupies file bytes. Each
 * step seeks and then reads, so any bad offset ends the process through the readers.
 */
#include "block/BlockStart.h"

#include <algorithm>
#include <cstdint>

#include "catalogue/Catalogue.h"
#include "report/Log.h"
#include "report/Messages.h"

int64_t peBlockStart(LauncherFile& file) {
    seekTo(file, pe::kHeaderOffsetField);
    int64_t headers = readInt(file);
    seekTo(file, headers + pe::kSectionCountField);
    int64_t sections = readShort(file);
    logDebug("number of sections: %d", static_cast<int>(sections));
    seekTo(file, headers + pe::kOptionalSizeField);
    int64_t optionalSize = readShort(file);
    logDebug("size of optional headers: %d", static_cast<int>(optionalSize));
    // Section headers follow the optional header at 40 bytes each. With headers at 128, an
    // optional size of 240 and 5 sections, the last header is at 128+24+240+40*4 = 552.
    int64_t lastSection = headers + pe::kOptionalHeader + optionalSize + pe::kSectionHeaderSize * (sections - 1);
    logDebug("resSectionTableStart: %lld", static_cast<long long>(lastSection));
    seekTo(file, lastSection + pe::kRawSizeField);
    int64_t rawSize = readInt(file);
    seekTo(file, lastSection + pe::kRawOffsetField);
    int64_t rawOffset = readInt(file);
    logDebug("rawDataSize: %d, rawDataOffset: %d", static_cast<int>(rawSize), static_cast<int>(rawOffset));
    // Only the last header's raw data end is used; it is not compared with the ends of earlier
    // sections.
    return rawOffset + rawSize;
}

namespace {

// ELF offsets are unsigned: one that reads as negative, or an end that does not
// fit, lies past the end of any file, where the next read fails.
int64_t endOf(int64_t offset, int64_t extent) {
    if (offset < 0 || extent > INT64_MAX - offset) return INT64_MAX;
    return offset + extent;
}

int64_t tableEnd(int64_t offset, int64_t count, int64_t entrySize) {
    // An empty table gives 0, so it adds nothing to the max, whatever its offset.
    return count > 0 ? endOf(offset, count * entrySize) : 0;
}

}  // namespace

int64_t elfBlockStart(LauncherFile& file) {
    seekTo(file, 0);
    // Only the four magic bytes are checked. The fixed field offsets that follow assume the 64-bit
    // little-endian layout.
    if (readInt(file) != elf::kMagic) failWithText(fixed_text::kBadMagic);
    seekTo(file, elf::kProgramHeadersField);
    int64_t programHeaders = readLong(file);
    // e_shoff is the next 8 bytes after e_phoff, so no seek is needed.
    int64_t sectionHeaders = readLong(file);
    seekTo(file, elf::kProgramEntrySizeField);
    // The cast makes 0xFFFF read as 65535 instead of -1. The four shorts are read in a row.
    int64_t programEntrySize = static_cast<uint16_t>(readShort(file));
    int64_t programCount = static_cast<uint16_t>(readShort(file));
    int64_t sectionEntrySize = static_cast<uint16_t>(readShort(file));
    int64_t sectionCount = static_cast<uint16_t>(readShort(file));
    logDebug("number of sections: %d", static_cast<int>(sectionCount));
    int64_t end = std::max(tableEnd(programHeaders, programCount, programEntrySize),
                           tableEnd(sectionHeaders, sectionCount, sectionEntrySize));
    for (int64_t i = 0; i < sectionCount; ++i) {
        // i * sectionEntrySize stays below 65535 * 65535, so the product cannot overflow.
        int64_t header = endOf(sectionHeaders, i * sectionEntrySize);
        seekTo(file, endOf(header, elf::kSectionTypeField));
        int32_t type = readInt(file);
        seekTo(file, endOf(header, elf::kSectionOffsetField));
        int64_t offset = readLong(file);
        int64_t size = readLong(file);
        // SHT_NOBITS sections take no file bytes. Pairs that are negative or whose end overflows
        // are skipped.
        if (type != elf::kSectionWithoutData && offset >= 0 && size >= 0 && size <= INT64_MAX - offset)
            end = std::max(end, offset + size);
    }
    logDebug("content ends at: %lld", static_cast<long long>(end));
    return end;
}
