/*
 * Helpers the builder's tests use to write bytes to disk and read them back, to list a directory
 * tree, to build a minimal zip archive in memory, and to encode integers as little-endian bytes.
 * Every function works on std::string as a byte buffer. The file helpers throw std::runtime_error
 * when a file cannot be opened or written. zipOf collects local entries and central records in two
 * separate buffers and joins them with an end record, so each central record can point at its
 * local header by offset. The functions share no state.
 */
#include "PackTestFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pack_test {

// Creates the parent directories first, so a test can write "up/A.BIN" into a fresh directory. Any
// existing file is truncated, and the throw comes only after the write, when the stream failed to
// open or to write.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Reads the whole file as raw bytes; a file that cannot be opened throws instead of reading as
// empty.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// Appends the low 16 bits of value, low byte first: 10 gives "\x0A\x00".
void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}
void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

// Each name adds a 30-byte local header plus the name, and a 46-byte central record plus the name.
// The end record's directory offset is local.size() because the central records follow all local
// entries. For {"a"}: local is 31 bytes, central 47, and the 22-byte end record says 1 entry,
// directory size 47, at offset 31.
std::string zipOf(const std::vector<std::string>& names) {
    std::string local, central;
    for (const std::string& name : names) {
        // Where this entry's local header starts; its central record stores this offset.
        uint32_t offset = static_cast<uint32_t>(local.size());
        put32(local, 0x04034b50);
        put16(local, 10);
        for (int i = 0; i < 10; ++i) put16(local, 0);  // flags, method, time, date, crc, sizes
        put16(local, static_cast<uint32_t>(name.size()));
        put16(local, 0);
        local += name;
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 10);
        for (int i = 0; i < 10; ++i) put16(central, 0);
        put16(central, static_cast<uint32_t>(name.size()));
        for (int i = 0; i < 4; ++i) put16(central, 0);  // extra, comment, disk, internal attributes
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    std::string end;
    put32(end, 0x06054b50);
    put32(end, 0);
    put16(end, static_cast<uint32_t>(names.size()));
    put16(end, static_cast<uint32_t>(names.size()));
    put32(end, static_cast<uint32_t>(central.size()));
    put32(end, static_cast<uint32_t>(local.size()));
    put16(end, 0);
    return local + central + end;
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// Directories are listed as well as files, and the set keeps the relative names sorted.
std::set<std::string> listTree(const std::filesystem::path& directory) {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
        entries.insert(std::filesystem::relative(entry.path(), directory).string());
    return entries;
}

namespace {

std::string littleEndian(uint64_t value, int width) {
    std::string out;
    // Takes width bytes, low first: int32Bytes(-1) gives four 0xFF bytes, because the cast to
    // uint32_t keeps the two's complement bits.
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

}  // namespace

std::string int32Bytes(int32_t value) { return littleEndian(static_cast<uint32_t>(value), 4); }

std::string int64Bytes(int64_t value) { return littleEndian(static_cast<uint64_t>(value), 8); }

}  // namespace pack_test
