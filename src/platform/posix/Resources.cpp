// Resources of the launcher's own executable on ELF systems: the builder's ".zelto.res" section holds a table of
// magic "ZRS1", a count and per resource its type, number, offset from the table's start and size.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "catalogue/Catalogue.h"
#include "platform/Platform.h"
#include "platform/PlatformResource.h"
#include "platform/posix/ElfResource.h"

namespace platform {
namespace {

constexpr auto& kSectionName = resource::kElfSectionName;
constexpr uint32_t kDataType = resource::kDataType;
constexpr uint32_t kBitmapType = resource::kBitmapType;
constexpr uint32_t kSplashId = resource::kSplashId;

// A short read counts as a failure.
bool readAt(int fd, uint64_t offset, void* into, uint64_t size) {
    return pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

uint64_t field(const std::vector<char>& bytes, uint64_t at, int width) {
    uint64_t value = 0;
    // Little-endian: bytes[at] is the least significant byte, so width 2 over 0x40 0x00 gives 64.
    // The caller must keep at + width inside bytes.
    for (int i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::vector<char> readBytes(int fd, uint64_t offset, uint64_t size) {
    std::vector<char> bytes(size);
    // Sizes over 2 GiB are refused just like failed reads: both leave the vector empty.
    if (size > (uint64_t{1} << 31) || !readAt(fd, offset, bytes.data(), size)) bytes.clear();
    return bytes;
}

// The content of the section named kSectionName, empty when there is none.
std::vector<char> resourceSection(int fd) {
    // Reads the 64-byte ELF64 file header; offsets 40, 58, 60 and 62 hold e_shoff, e_shentsize,
    // e_shnum and e_shstrndx.
    std::vector<char> header = readBytes(fd, 0, 64);
    if (header.size() != 64 || std::memcmp(header.data(),
                                           "\x7f"
                                           "ELF",
                                           4) != 0)
        return {};
    uint64_t table = field(header, 40, 8), entry = field(header, 58, 2), count = field(header, 60, 2);
    uint64_t namesIndex = field(header, 62, 2);
    // An entry size under 64 cannot hold an ELF64 section header, and the names index must be one
    // of the count sections.
    if (entry < 64 || namesIndex >= count) return {};
    std::vector<char> headers = readBytes(fd, table, entry * count);
    if (headers.empty()) return {};
    // Offsets 24 and 32 in a section header are sh_offset and sh_size; this reads the section-name
    // string table.
    std::vector<char> names =
        readBytes(fd, field(headers, namesIndex * entry + 24, 8), field(headers, namesIndex * entry + 32, 8));
    for (uint64_t i = 0; i < count; ++i) {
        // sh_name is an index into that string table. Comparing sizeof kSectionName bytes includes
        // the NUL, so only the exact name matches, not a longer name that starts with it.
        uint64_t name = field(headers, i * entry, 4);
        if (name + sizeof kSectionName <= names.size() &&
            std::memcmp(names.data() + name, kSectionName, sizeof kSectionName) == 0)
            return readBytes(fd, field(headers, i * entry + 24, 8), field(headers, i * entry + 32, 8));
    }
    return {};
}

const std::vector<char>& resourceTable() {
    // Read once on first use and kept for the life of the process; an unreadable executable leaves
    // the table empty for good.
    static const std::vector<char> table = [] {
        // The file itself, not whatever its path names by now.
        int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::vector<char>();
        std::vector<char> section = resourceSection(fd);
        close(fd);
        return section;
    }();
    return table;
}

}  // namespace

ResourceBytes elfResource(uint32_t type, uint32_t number) {
    ResourceBytes resource;
    const std::vector<char>& table = resourceTable();
    // The table starts with a 4-byte magic and a 4-byte count, followed by 16-byte entries from
    // offset 8 with type, number, offset and size at +0, +4, +8 and +12.
    if (table.size() < 8 || std::memcmp(table.data(), resource::kElfTableMagic, 4) != 0) return resource;
    uint64_t count = field(table, 4, 4);
    // The loop stops at the table's end even when count claims more entries; the first matching
    // entry wins.
    for (uint64_t i = 0; i < count && 8 + 16 * (i + 1) <= table.size(); ++i) {
        uint64_t entry = 8 + 16 * i, offset = field(table, entry + 8, 4), size = field(table, entry + 12, 4);
        if (field(table, entry, 4) != type || field(table, entry + 4, 4) != number) continue;
        // The resource must lie wholly inside the table; comparing size with table.size() - offset
        // avoids the overflow that offset + size could cause.
        if (offset > table.size() || size > table.size() - offset) return resource;
        // handle points at the matching entry, and data points into the static table, so both stay
        // valid for the life of the process.
        resource.handle = const_cast<char*>(table.data() + entry);
        resource.data = table.data() + offset;
        resource.size = static_cast<uint32_t>(size);
        return resource;
    }
    return resource;
}

ResourceBytes splashImageResource() { return elfResource(kDataType, kSplashId); }

ResourceBytes splashBitmapResource() { return elfResource(kBitmapType, kSplashId); }

}  // namespace platform
