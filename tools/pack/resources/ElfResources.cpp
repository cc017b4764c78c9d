// The ELF side of SplashResources.h: the resource table in a non-loaded section of its own, placed with a new
// section name table and section header table after the template's content, so the data block still follows the
// file's last byte of content.
#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "codecs/Bytes.h"
#include "codecs/FileLayout.h"
#include "input/InputFile.h"
#include "resources/BitmapFile.h"
#include "resources/IconFile.h"
#include "resources/SplashResources.h"

namespace pack {

namespace {

constexpr auto& kSectionName = resource::kElfSectionName;
constexpr auto& kTableMagic = resource::kElfTableMagic;
// Each table entry is four 4-byte fields: type, number, data offset and data size, matching
// resourceTable.
constexpr uint64_t kTableEntry = 16;
constexpr uint32_t kProgBits = 1;
// 64 bytes is the size of an ELF64 section header; a smaller entry size could not hold the 8-byte
// offset and size fields read and written here.
constexpr uint64_t kSectionHeaderMin = 64;
constexpr uint64_t kMostSections = 0xFF00;  // SHN_LORESERVE: more would need extended numbering
// Caps the count a read table may claim, which also bounds 8 + 16 × count before it is compared
// with the section size.
constexpr uint64_t kMostResources = 0xFFFF;

// Where the section header table lies, its entry size and count, and which section holds the
// section names, with that name table's file offset and size.
struct ElfTables {
    uint64_t sectionHeaders, entrySize, count, namesIndex;
    uint64_t namesOffset, namesSize;
};

ElfTables readTables(const std::string& image) {
    ElfTables elf{};
    elf.sectionHeaders = getLe(image, elf::kSectionHeadersField, 8, "the ELF header");
    elf.entrySize = getLe(image, elf::kSectionEntrySizeField, 2, "the ELF header");
    elf.count = getLe(image, elf::kSectionCountField, 2, "the ELF header");
    elf.namesIndex = getLe(image, elf::kSectionNamesField, 2, "the ELF header");
    // Index 0 is the ELF null section, so a names index of 0 means there is no name table; an
    // index at or past count would point beyond the header table.
    if (elf.count == 0 || elf.namesIndex == 0 || elf.namesIndex >= elf.count || elf.entrySize < kSectionHeaderMin)
        throw PackError("the template has no section name table");
    // One slot is kept for the section withElfResources adds. A template with 0xFEFE sections is
    // accepted and grows to 0xFEFF, while 0xFEFF is refused.
    if (elf.count + 1 >= kMostSections) throw PackError("the template has too many sections");
    uint64_t names = elf.sectionHeaders + elf.namesIndex * elf.entrySize;
    elf.namesOffset = getLe(image, names + elf::kSectionOffsetField, 8, "the section name table");
    elf.namesSize = getLe(image, names + elf::kSectionSizeField, 8, "the section name table");
    return elf;
}

// Compares sizeof kSectionName bytes, the whole array, so it matches the name exactly as
// withElfResources appends it; a name cut off by the table's end compares unequal.
bool hasSection(const std::string& image, const ElfTables& elf, const std::string& names) {
    for (uint64_t i = 0; i < elf.count; ++i) {
        uint64_t name = getLe(image, elf.sectionHeaders + i * elf.entrySize, 4, "a section header");
        if (name < names.size() && names.compare(name, sizeof kSectionName, kSectionName, sizeof kSectionName) == 0)
            return true;
    }
    return false;
}

struct TableEntry {
    uint32_t type, id;
    std::string data;
};

// Magic, count, then per resource its type, number, offset from the table's start and size; the data follows.
std::string resourceTable(const std::vector<TableEntry>& entries) {
    std::string table(kTableMagic, 4);
    appendLe(table, entries.size(), 4);
    // Data starts right after the entries, since 8 + 16n is already a multiple of 8. With two
    // entries, data starts at 40; a first blob of 13 bytes puts the second at alignUp(53, 8) = 56.
    uint64_t dataAt = alignUp(8 + kTableEntry * entries.size(), 8);
    for (const TableEntry& entry : entries) {
        appendLe(table, entry.type, 4);
        appendLe(table, entry.id, 4);
        // Offsets count from the table's start. The padTo in the second loop reproduces the
        // alignment computed here, so each written offset is where that data lands.
        appendLe(table, dataAt, 4);
        appendLe(table, entry.data.size(), 4);
        dataAt = alignUp(dataAt + entry.data.size(), 8);
    }
    for (const TableEntry& entry : entries) {
        padTo(table, 8);
        table += entry.data;
    }
    return table;
}

// The files as given, checked the way the Windows side would take them.
std::vector<TableEntry> tableEntries(const ResourceFiles& files) {
    std::vector<TableEntry> entries;
    // A path left empty leaves its resource out; entries go in the order bitmap, icon, image.
    if (!files.bitmap.empty()) {
        std::string bitmap = readWholeFile(files.bitmap, "splash bitmap");
        // The result is discarded: the call only checks the file, and the entry keeps the whole
        // file as read.
        bitmapResourceData(bitmap, files.bitmap);
        entries.push_back({kBitmapType, kSplashId, bitmap});
    }
    if (!files.icon.empty()) {
        std::string icon = readWholeFile(files.icon, "splash icon");
        // Only a check as well: the entry keeps the raw ICO file under the group type with number
        // 0, not the separate images iconResources returns.
        iconResources(icon, kSplashIconName, 1, files.icon);
        entries.push_back({kIconGroupType, 0, icon});
    }
    if (!files.image.empty()) entries.push_back({kDataType, kSplashId, readWholeFile(files.image, "splash image")});
    return entries;
}

// Every field not set here stays zero, so the flags are 0 and the section is not loaded; offset
// and size are file positions.
std::string sectionHeader(uint64_t entrySize, uint64_t name, uint64_t offset, uint64_t size) {
    std::string header(entrySize, '\0');
    putLe(header, 0, name, 4);
    putLe(header, elf::kSectionTypeField, kProgBits, 4);
    putLe(header, elf::kSectionOffsetField, offset, 8);
    putLe(header, elf::kSectionSizeField, size, 8);
    putLe(header, elf_field::kSectionAlignment, 8, 8);
    return header;
}

// The entries are checked before any bytes are copied: a hostile table could otherwise name its whole self
// thousands of times over.
ResourceList tableResources(const std::string& image, uint64_t tableAt, uint64_t tableSize) {
    // tableSize is compared with image.size() - tableAt only once tableAt is known to be in range,
    // so tableAt + tableSize is never formed and cannot wrap. The table needs at least 8 bytes for
    // magic and count.
    if (tableAt > image.size() || tableSize > image.size() - tableAt || tableSize < 8)
        throw PackError(kHostileResources);
    if (image.compare(tableAt, 4, kTableMagic, 4) != 0) throw PackError("the resource table has no magic");
    uint64_t count = getLe(image, tableAt + 4, 4, "the resource table");
    if (count > kMostResources || 8 + count * kTableEntry > tableSize) throw PackError(kHostileResources);
    // All ranges are relative to the table's start: the header and entries first, then each
    // entry's data. All of them are checked together against tableSize.
    std::vector<ByteRange> ranges{{0, 8 + count * kTableEntry}};
    for (uint64_t entry = 0; entry < count; ++entry) {
        uint64_t at = tableAt + 8 + entry * kTableEntry;
        ranges.push_back({getLe(image, at + 8, 4, "a resource entry"), getLe(image, at + 12, 4, "a resource entry")});
    }
    requireSeparateRanges(ranges, tableSize);
    ResourceList resources;
    for (uint64_t entry = 0; entry < count; ++entry) {
        uint64_t at = tableAt + 8 + entry * kTableEntry;
        Resource resource;
        resource.type.id = static_cast<uint32_t>(getLe(image, at, 4, "a resource entry"));
        resource.name.id = static_cast<uint32_t>(getLe(image, at + 4, 4, "a resource entry"));
        // Copied only after requireSeparateRanges has accepted every range; the offset is added to
        // tableAt, just as resourceTable wrote it.
        resource.data = image.substr(tableAt + getLe(image, at + 8, 4, "a resource entry"),
                                     getLe(image, at + 12, 4, "a resource entry"));
        resources.push_back(std::move(resource));
    }
    return resources;
}

}  // namespace

// Returns the resources of the first section bearing the resource name, or an empty list when the
// template carries none.
ResourceList elfResources(const std::string& image) {
    ElfTables elf = readTables(image);
    std::string names = slice(image, elf.namesOffset, elf.namesSize, "the section name table");
    for (uint64_t i = 0; i < elf.count; ++i) {
        uint64_t header = elf.sectionHeaders + i * elf.entrySize;
        uint64_t name = getLe(image, header, 4, "a section header");
        if (name >= names.size() || names.compare(name, sizeof kSectionName, kSectionName, sizeof kSectionName) != 0)
            continue;
        uint64_t tableAt = getLe(image, header + elf::kSectionOffsetField, 8, "a section header");
        uint64_t tableSize = getLe(image, header + elf::kSectionSizeField, 8, "a section header");
        return tableResources(image, tableAt, tableSize);
    }
    return {};
}

// Returns 0 when no section bears the name. withElfResources always places the table after the
// template's content, so it never writes 0.
uint64_t elfResourceTableOffset(const std::string& image) {
    ElfTables elf = readTables(image);
    std::string names = slice(image, elf.namesOffset, elf.namesSize, "the section name table");
    for (uint64_t i = 0; i < elf.count; ++i) {
        uint64_t header = elf.sectionHeaders + i * elf.entrySize;
        uint64_t name = getLe(image, header, 4, "a section header");
        if (name < names.size() && names.compare(name, sizeof kSectionName, kSectionName, sizeof kSectionName) == 0)
            return getLe(image, header + elf::kSectionOffsetField, 8, "a section header");
    }
    return 0;
}

std::string withElfResources(const std::string& template_, const ResourceFiles& files) {
    // Works on a copy. The template's sections stay where they are, and the old name table and
    // header table remain as unused bytes.
    std::string image = template_;
    ElfTables elf = readTables(image);
    std::string names = slice(image, elf.namesOffset, elf.namesSize, "the section name table");
    if (hasSection(image, elf, names)) throw PackError("the template already carries resources");
    // Copied before the image grows. This edited copy is what gets appended, and the new section's
    // header follows it.
    std::string headers = slice(image, elf.sectionHeaders, elf.count * elf.entrySize, "the section headers");

    // Resulting order: padding to 8, the resource table, the old names plus kSectionName, padding
    // to 8, the old headers with the name table's entry moved to the new copy, then the resource
    // section's header. A 1001-byte template puts the table at 1008.
    padTo(image, 8);
    uint64_t tableAt = image.size();
    std::string table = resourceTable(tableEntries(files));
    image += table;
    uint64_t namesAt = image.size(), nameOffset = names.size();
    names.append(kSectionName, sizeof kSectionName);
    image += names;
    padTo(image, 8);
    uint64_t headersAt = image.size();
    putLe(headers, elf.namesIndex * elf.entrySize + elf::kSectionOffsetField, namesAt, 8);
    putLe(headers, elf.namesIndex * elf.entrySize + elf::kSectionSizeField, names.size(), 8);
    image += headers + sectionHeader(elf.entrySize, nameOffset, tableAt, table.size());
    putLe(image, elf::kSectionHeadersField, headersAt, 8);
    // Fits in two bytes because readTables refused counts of 0xFEFF and above.
    putLe(image, elf::kSectionCountField, elf.count + 1, 2);
    return image;
}

}  // namespace pack
