/*
 * Finds where a template launcher's own content ends, from its headers. For PE this is the raw
 * data end of the last section header; for ELF it is the furthest of the two header tables and
 * every section's data. Each field goes through readAt, which checks the bounds against the stream
 * length and seeks. checkedTemplateEnd requires that end to equal the file size and rewinds the
 * stream for its caller.
 */
#include "output/TemplateEnd.h"

#include <algorithm>
#include <limits>

#include "PackError.h"
#include "catalogue/Catalogue.h"

namespace pack {

namespace {

constexpr uint64_t kMaxOffset = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

[[noreturn]] void unreadable(const std::string& why) { throw PackError("cannot read the template's headers: " + why); }

// Little-endian unsigned integer of `width` bytes at `offset`; any short read means the headers lie.
uint64_t readAt(std::istream& in, int64_t size, uint64_t offset, int width) {
    // Checking offset <= size first lets the width test subtract instead of add, so nothing
    // overflows; with size 100, offset 98 and width 4 it fails.
    if (offset > static_cast<uint64_t>(size) || static_cast<uint64_t>(width) > static_cast<uint64_t>(size) - offset)
        unreadable("a header field lies past the end of the file");
    // Clears eof or fail left by an earlier read, so that the seek takes effect.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    unsigned char bytes[8];
    if (!in.read(reinterpret_cast<char*>(bytes), width)) unreadable("read failed");
    uint64_t value = 0;
    // Bytes are assembled from the last one down, giving little-endian order: bytes 34 12 yield
    // 0x1234.
    for (int i = width; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

bool startsWith(std::istream& in, int64_t size, const std::string& magic) {
    // A stream shorter than the magic is simply not that format rather than an error, so
    // templateContentEnd can go on to try the next one.
    if (size < static_cast<int64_t>(magic.size())) return false;
    for (size_t i = 0; i < magic.size(); ++i)
        if (readAt(in, size, i, 1) != static_cast<unsigned char>(magic[i])) return false;
    return true;
}

// offset + extent, refusing results the launcher's signed 64-bit arithmetic could not hold.
uint64_t checkedEnd(uint64_t offset, uint64_t extent) {
    // The test subtracts so the sum itself never overflows; any extent above kMaxOffset - offset
    // is refused.
    if (offset > kMaxOffset || extent > kMaxOffset - offset) unreadable("an offset or size is out of range");
    return offset + extent;
}

// The launcher reads these fields as signed 16/32-bit numbers; a set top bit would mean something else to it.
uint64_t signedFitting(uint64_t value, int width, const char* field) {
    // Tests the top bit of the field's width: at width 2, any value from 0x8000 up is refused.
    if (value >> (width * 8 - 1)) unreadable(std::string(field) + " is out of range");
    return value;
}

int64_t peContentEnd(std::istream& in, int64_t size) {
    uint64_t headers = signedFitting(readAt(in, size, pe::kHeaderOffsetField, 4), 4, "e_lfanew");
    if (readAt(in, size, headers, 4) != pe::kSignature) unreadable("no PE signature");
    uint64_t sections = signedFitting(readAt(in, size, headers + pe::kSectionCountField, 2), 2, "NumberOfSections");
    uint64_t optionalSize =
        signedFitting(readAt(in, size, headers + pe::kOptionalSizeField, 2), 2, "SizeOfOptionalHeader");
    if (sections == 0) unreadable("the PE file has no sections");
    // Section headers follow the optional header back to back, so the last one lies sections - 1
    // entries past the first; only that last header decides the end.
    uint64_t lastSection = headers + pe::kOptionalHeader + optionalSize + pe::kSectionHeaderSize * (sections - 1);
    uint64_t rawSize = signedFitting(readAt(in, size, lastSection + pe::kRawSizeField, 4), 4, "SizeOfRawData");
    uint64_t rawOffset = signedFitting(readAt(in, size, lastSection + pe::kRawOffsetField, 4), 4, "PointerToRawData");
    return static_cast<int64_t>(rawOffset + rawSize);
}

// An empty table takes no room, as the launcher sees it, wherever its offset points.
uint64_t tableEnd(uint64_t offset, uint64_t count, uint64_t entrySize) {
    // A count of 0 yields 0, which leaves the std::max in elfContentEnd unaffected whatever the
    // table offset holds.
    return count > 0 ? checkedEnd(offset, count * entrySize) : 0;
}

uint64_t sectionDataEnd(std::istream& in, int64_t size, uint64_t header) {
    // Sections of the type without file data carry an offset and size but occupy no bytes, so they
    // add nothing to the end.
    if (readAt(in, size, header + elf::kSectionTypeField, 4) == elf::kSectionWithoutData) return 0;
    return checkedEnd(readAt(in, size, header + elf::kSectionOffsetField, 8),
                      readAt(in, size, header + elf::kSectionSizeField, 8));
}

int64_t elfContentEnd(std::istream& in, int64_t size) {
    if (size < elf::kHeaderSize) unreadable("the ELF header is cut short");
    if (readAt(in, size, elf::kClassField, 1) != elf::kClass64) unreadable("not a 64-bit ELF file");
    if (readAt(in, size, elf::kDataField, 1) != elf::kLittleEndian) unreadable("not a little-endian ELF file");
    uint64_t programHeaders = readAt(in, size, elf::kProgramHeadersField, 8);
    uint64_t sectionHeaders = readAt(in, size, elf::kSectionHeadersField, 8);
    uint64_t programEntry = readAt(in, size, elf::kProgramEntrySizeField, 2);
    uint64_t programCount = readAt(in, size, elf::kProgramCountField, 2);
    uint64_t sectionEntry = readAt(in, size, elf::kSectionEntrySizeField, 2);
    uint64_t sectionCount = readAt(in, size, elf::kSectionCountField, 2);
    // With a smaller entry size, the fields that sectionDataEnd reads would fall inside the
    // following entry.
    if (sectionCount > 0 && sectionEntry < elf::kSectionHeaderMinSize) unreadable("ELF section headers are too small");
    uint64_t end = std::max(tableEnd(programHeaders, programCount, programEntry),
                            tableEnd(sectionHeaders, sectionCount, sectionEntry));
    // Every section header is visited, and the furthest end among them and the two tables wins.
    for (uint64_t i = 0; i < sectionCount; ++i)
        end = std::max(end, sectionDataEnd(in, size, sectionHeaders + i * sectionEntry));
    return static_cast<int64_t>(end);
}

}  // namespace

int64_t templateContentEnd(std::istream& in, int64_t size) {
    if (startsWith(in, size, "MZ")) return peContentEnd(in, size);
    if (startsWith(in, size,
                   "\x7f"
                   "ELF"))
        return elfContentEnd(in, size);
    // unreadable never returns, so no value is needed after it.
    unreadable("neither a PE nor an ELF file");
}

int64_t checkedTemplateEnd(std::istream& in, int64_t size, const std::string& name) {
    std::string origin = " (template '" + name + "')";
    int64_t end;
    try {
        end = templateContentEnd(in, size);
    } catch (const PackError& error) {
        // Header errors get the template's name appended; exceptions of other types pass through
        // unchanged.
        throw PackError(error.what() + origin);
    }
    std::string numbers =
        "content ends at byte " + std::to_string(end) + ", file has " + std::to_string(size) + " bytes";
    // An end beyond the size means the headers claim bytes that the file does not have.
    if (end > size) throw PackError("cannot read the template's headers: " + numbers + origin);
    // An end before the size means bytes already follow the content, and a new block appended
    // after them would not start at the content end.
    if (end < size)
        throw PackError("the template already carries a block or has trailing data: " + numbers + origin +
                        "; use an unpacked, stripped template");
    // readAt left the stream positioned mid-file, possibly with flags set, so it is reset to byte
    // 0 for the copy that follows.
    in.clear();
    in.seekg(0);
    return end;
}

}  // namespace pack
