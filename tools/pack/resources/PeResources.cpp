// The PE side of SplashResources.h: a resource section appended as the last section (or the template's own
// resource section rebuilt in place when it already is the last one), with the headers that describe it.
#include <algorithm>

#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "codecs/Bytes.h"
#include "codecs/FileLayout.h"
#include "resources/PeResourceDirectory.h"
#include "resources/SplashResources.h"
#include "resources/WindowsResources.h"

namespace pack {

namespace {

constexpr uint64_t kSectionHeaderSize = pe::kSectionHeaderSize;
// Index of the resource table in the optional header's data directory array; readHeaders refuses
// templates whose directory count does not reach it.
constexpr uint32_t kResourceDirectory = 2;
constexpr uint32_t kResourceCharacteristics = 0x40000040;  // initialised data, readable
constexpr uint32_t kInitialisedData = 0x40;
// Upper bound that readHeaders accepts for the template's section count; a count of zero is
// refused as well.
constexpr uint64_t kMostSections = 96;

// One section header as read from the template, plus the file offset of that header so it can be
// rewritten in place.
struct Section {
    uint64_t header;  // file offset of its 40-byte header
    uint32_t virtualSize, virtualAddress, rawSize, rawOffset, characteristics;
};

struct PeHeaders {
    uint64_t signature;  // file offset of "PE\0\0"
    uint64_t optional;
    bool plus;  // PE32+
    uint32_t sectionAlignment, fileAlignment, sizeOfHeaders;
    uint64_t directories;  // file offset of the data directory array
    uint32_t directoryCount;
    std::vector<Section> sections;

    // File offset just past the last section header, which is where an appended section's header
    // goes; it relies on the headers following an optional header of the declared size.
    uint64_t sectionTableEnd() const { return optional + optionalSize + kSectionHeaderSize * sections.size(); }
    uint64_t optionalSize;
};

uint32_t get32(const std::string& image, uint64_t offset) {
    return static_cast<uint32_t>(getLe(image, offset, 4, "a PE header field"));
}

Section readSection(const std::string& image, uint64_t header) {
    return {header,
            get32(image, header + pe_field::kVirtualSize),
            get32(image, header + pe_field::kVirtualAddress),
            get32(image, header + pe::kRawSizeField),
            get32(image, header + pe::kRawOffsetField),
            get32(image, header + pe_field::kCharacteristics)};
}

// Parses the PE headers at the file offset stored in the DOS header, accepting PE32 (0x10B) and
// PE32+ (0x20B), whose data directories sit at different offsets. It throws PackError on an
// unknown signature or magic, a missing resource directory slot, a zero alignment or a section
// count outside 1 to kMostSections, so callers can rely on a non-empty section list and nonzero
// alignments.
PeHeaders readHeaders(const std::string& image) {
    PeHeaders pe{};
    pe.signature = get32(image, pe::kHeaderOffsetField);
    if (get32(image, pe.signature) != pe::kSignature) throw PackError("the template has no PE signature");
    uint64_t count = getLe(image, pe.signature + pe::kSectionCountField, 2, "a PE header field");
    pe.optionalSize = getLe(image, pe.signature + pe::kOptionalSizeField, 2, "a PE header field");
    pe.optional = pe.signature + pe::kOptionalHeader;
    uint64_t magic = getLe(image, pe.optional + pe_field::kMagic, 2, "a PE header field");
    if (magic != 0x20B && magic != 0x10B) throw PackError("the template's optional header is unknown");
    pe.plus = magic == 0x20B;
    pe.sectionAlignment = get32(image, pe.optional + pe_field::kSectionAlignment);
    pe.fileAlignment = get32(image, pe.optional + pe_field::kFileAlignment);
    pe.sizeOfHeaders = get32(image, pe.optional + pe_field::kHeadersSize);
    pe.directoryCount =
        get32(image, pe.optional + (pe.plus ? pe_field::kDirectoryCountPlus : pe_field::kDirectoryCount32));
    pe.directories = pe.optional + (pe.plus ? pe_field::kDirectoriesPlus : pe_field::kDirectories32);
    if (pe.directoryCount <= kResourceDirectory) throw PackError("the template has no resource directory entry");
    if (pe.fileAlignment == 0 || pe.sectionAlignment == 0) throw PackError("the template's alignments are zero");
    if (count == 0 || count > kMostSections) throw PackError("the template's section count is out of range");
    // Section headers follow the optional header back to back, so the i-th one is at optional +
    // optionalSize + 40 * i.
    for (uint64_t i = 0; i < count; ++i)
        pe.sections.push_back(readSection(image, pe.optional + pe.optionalSize + kSectionHeaderSize * i));
    return pe;
}

// Maps an RVA to a file offset through the first section whose raw data holds all `size` bytes.
// For a section at 0x3000 with raw data at 0x1400 of size 0x200, rva 0x3010 with size 8 gives
// 0x1410. Bytes that exist only in the virtual part beyond rawSize are not found.
uint64_t offsetOfRva(const PeHeaders& pe, uint64_t rva, uint64_t size) {
    for (const Section& section : pe.sections)
        if (rva >= section.virtualAddress && rva - section.virtualAddress + size <= section.rawSize)
            return section.rawOffset + (rva - section.virtualAddress);
    throw PackError("the template's resources point outside its sections");
}

ResourceList existingResources(const std::string& image, const PeHeaders& pe, uint32_t directoryRva) {
    // A zero resource directory RVA means the template has no resources, so there is nothing to
    // read.
    if (directoryRva == 0) return {};
    return readResourceDirectory(image, directoryRva,
                                 [&pe](uint64_t rva, uint64_t size) { return offsetOfRva(pe, rva, size); });
}

// The template's resource section is rebuilt in place only when it is the last section and nothing else shares it.
bool rebuildsLastSection(const PeHeaders& pe, uint32_t directoryRva) {
    // Relies on the section list being non-empty, which readHeaders ensures.
    return directoryRva != 0 && pe.sections.back().virtualAddress == directoryRva;
}

// Gives the first free, section-aligned RVA past every section, using the larger of virtual and
// raw size. A section at 0x5000 with virtualSize 0x1234 and rawSize 0x1400 ends at 0x6400, which
// aligns to 0x7000 with 0x1000 alignment.
uint64_t nextVirtualAddress(const PeHeaders& pe) {
    uint64_t end = 0;
    for (const Section& section : pe.sections)
        end = std::max<uint64_t>(end, section.virtualAddress + std::max(section.virtualSize, section.rawSize));
    return alignUp(end, pe.sectionAlignment);
}

void requireHeaderRoom(const PeHeaders& pe) {
    // The new header must end before the first section's raw data. Sections without raw data are
    // ignored because their raw offset holds no data, and SizeOfHeaders is the bound when it is
    // smaller.
    uint64_t firstData = pe.sizeOfHeaders;
    for (const Section& section : pe.sections)
        if (section.rawSize > 0) firstData = std::min<uint64_t>(firstData, section.rawOffset);
    if (pe.sectionTableEnd() + kSectionHeaderSize > firstData)
        throw PackError("the template's headers have no room for another section header");
}

void writeSectionHeader(std::string& image, uint64_t header, const std::string& name, const Section& section) {
    // The name is zero-padded and cut to the fixed name width, so a longer name is truncated.
    image.replace(header, pe_field::kNameSize,
                  (name + std::string(pe_field::kNameSize, '\0')).substr(0, pe_field::kNameSize));
    putLe(image, header + pe_field::kVirtualSize, section.virtualSize, 4);
    putLe(image, header + pe_field::kVirtualAddress, section.virtualAddress, 4);
    putLe(image, header + pe::kRawSizeField, section.rawSize, 4);
    putLe(image, header + pe::kRawOffsetField, section.rawOffset, 4);
    // Clears the relocation and line-number fields between the raw offset and the characteristics,
    // so a reused header keeps none of its old values.
    for (uint64_t field = pe_field::kRelocationsFrom; field < pe_field::kCharacteristics; field += 4)
        putLe(image, header + field, 0, 4);
    putLe(image, header + pe_field::kCharacteristics, kResourceCharacteristics, 4);
}

// Compares names in the same padded form that writeSectionHeader writes.
bool hasSectionNamed(const std::string& image, const PeHeaders& pe, const std::string& name) {
    for (const Section& section : pe.sections)
        if (image.compare(section.header, pe_field::kNameSize,
                          (name + std::string(pe_field::kNameSize, '\0')).substr(0, pe_field::kNameSize)) == 0)
            return true;
    return false;
}

// The sum the Windows image checksum uses: 16-bit words with the carries folded in, plus the file length.
uint32_t imageChecksum(const std::string& image, uint64_t checksumField) {
    uint64_t sum = 0;
    // Adds the file as little-endian 16-bit words, skipping the two words of the checksum field
    // itself; an odd final byte counts as a word with a zero high byte. Folding after each
    // addition keeps the sum small: 0x1FFFE becomes 0xFFFE + 1 = 0xFFFF.
    for (uint64_t at = 0; at < image.size(); at += 2) {
        if (at == checksumField || at == checksumField + 2) continue;
        uint64_t word = static_cast<unsigned char>(image[at]);
        if (at + 1 < image.size()) word |= static_cast<uint64_t>(static_cast<unsigned char>(image[at + 1])) << 8;
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    // A final fold absorbs any carry left by the last addition before the file length is added.
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + image.size());
}

// Adjusts the initialised-data total by `dataGrowth` and sets SizeOfImage to the section-aligned
// end of the added section, which is the last one. It also points the resource directory entry at
// the whole new section, using the unpadded size.
void updateOptionalHeader(std::string& image, const PeHeaders& pe, const Section& added, int64_t dataGrowth) {
    uint64_t initialisedData = get32(image, pe.optional + pe_field::kInitialisedDataSize);
    putLe(image, pe.optional + pe_field::kInitialisedDataSize,
          static_cast<uint32_t>(static_cast<int64_t>(initialisedData) + dataGrowth), 4);
    putLe(image, pe.optional + pe_field::kImageSize,
          alignUp(uint64_t{added.virtualAddress} + added.virtualSize, pe.sectionAlignment), 4);
    putLe(image, pe.directories + pe_field::kDirectoryEntrySize * kResourceDirectory, added.virtualAddress, 4);
    putLe(image, pe.directories + pe_field::kDirectoryEntrySize * kResourceDirectory + 4, added.virtualSize, 4);
}

}  // namespace

ResourceList peResources(const std::string& image) {
    PeHeaders pe = readHeaders(image);
    return existingResources(image, pe,
                             get32(image, pe.directories + pe_field::kDirectoryEntrySize * kResourceDirectory));
}

uint64_t peResourceSectionOffset(const std::string& image) {
    PeHeaders pe = readHeaders(image);
    uint32_t directoryRva = get32(image, pe.directories + pe_field::kDirectoryEntrySize * kResourceDirectory);
    // Nonzero only when the last section starts exactly at the resource directory RVA.
    return rebuildsLastSection(pe, directoryRva) ? pe.sections.back().rawOffset : 0;
}

bool peIsGui(const std::string& image) {
    PeHeaders pe = readHeaders(image);
    return getLe(image, pe.optional + pe_field::kSubsystem, 2, "a PE header field") == pe_field::kWindowsGui;
}

uint64_t peSignatureOffset(const std::string& image) {
    constexpr uint32_t kCertificateDirectory = 4;
    PeHeaders pe = readHeaders(image);
    // A template too short to have a certificate table entry counts as unsigned.
    if (pe.directoryCount <= kCertificateDirectory) return 0;
    uint64_t entry = pe.directories + pe_field::kDirectoryEntrySize * kCertificateDirectory;
    // The entry's size field decides whether a signature exists. The certificate table entry holds
    // a file offset rather than an RVA, so it is returned as is.
    return get32(image, entry + 4) == 0 ? 0 : get32(image, entry);
}

// Merges the template's resources, then the splash resources, the application icon and the
// prepared resources; each batch of icons is numbered above the highest icon id already in the
// list. The merged directory is written as one section, over the last section when that section
// holds the resources, otherwise appended after the file's end. The headers and the checksum are
// then updated to match.
std::string withPeResources(const std::string& template_, const ResourceFiles& files) {
    std::string image = template_;
    PeHeaders pe = readHeaders(image);
    uint32_t directoryRva = get32(image, pe.directories + pe_field::kDirectoryEntrySize * kResourceDirectory);
    ResourceList resources = existingResources(image, pe, directoryRva);
    mergeResources(resources, splashResources(files, highestIconId(resources) + 1));
    if (!files.appIcon.empty())
        mergeResources(resources, appIconResources(files.appIcon, highestIconId(resources) + 1));
    mergeResources(resources, files.prepared);

    bool inPlace = rebuildsLastSection(pe, directoryRva);
    const Section& last = pe.sections.back();
    Section added{};
    // In place, the new section takes over the last section's header slot, RVA and file offset.
    // When appended, its header goes right after the section table and its data at the file's end
    // rounded up to the file alignment.
    added.header = inPlace ? last.header : pe.sectionTableEnd();
    added.virtualAddress = inPlace ? last.virtualAddress : static_cast<uint32_t>(nextVirtualAddress(pe));
    added.rawOffset = inPlace ? last.rawOffset : static_cast<uint32_t>(alignUp(image.size(), pe.fileAlignment));
    // The directory is written for the final RVA because the offsets inside it are RVAs.
    std::string content = writeResourceDirectory(resources, added.virtualAddress);
    // The virtual size is the unpadded content size; only the raw size includes the padding to the
    // file alignment.
    added.virtualSize = static_cast<uint32_t>(content.size());
    padTo(content, pe.fileAlignment);
    added.rawSize = static_cast<uint32_t>(content.size());
    if (uint64_t{added.rawOffset} + added.rawSize > 0x7FFFFFFF) throw PackError("the resources are too large");

    // Checked before the image is changed, so a template without room is refused untouched.
    if (!inPlace) requireHeaderRoom(pe);
    int64_t growth = int64_t{added.rawSize} - (inPlace ? int64_t{last.rawSize} : 0);
    // A replaced section without the initialised-data flag has nothing to subtract, so the whole
    // new raw size counts as growth.
    if (inPlace && !(last.characteristics & kInitialisedData)) growth = added.rawSize;
    // When rebuilding in place, this truncates at the new section's offset, dropping the old
    // resource data and anything after it. When appending, it zero-pads up to the aligned end.
    image.resize(added.rawOffset, '\0');
    image += content;
    // An appended section is named .rsrc2 when the template already has a .rsrc section.
    writeSectionHeader(image, added.header, inPlace || !hasSectionNamed(image, pe, ".rsrc") ? ".rsrc" : ".rsrc2",
                       added);
    if (!inPlace) putLe(image, pe.signature + pe::kSectionCountField, pe.sections.size() + 1, 2);
    updateOptionalHeader(image, pe, added, growth);
    // The checksum is computed last because it covers every other byte of the finished image.
    putLe(image, pe.optional + pe_field::kChecksum, imageChecksum(image, pe.optional + pe_field::kChecksum), 4);
    return image;
}

}  // namespace pack
