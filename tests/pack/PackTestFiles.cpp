#include "PackTestFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pack_test {

void writeBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

std::set<std::string> listTree(const std::filesystem::path& directory) {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
        entries.insert(std::filesystem::relative(entry.path(), directory).string());
    return entries;
}

namespace {

std::string littleEndian(uint64_t value, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

}  // namespace

std::string int32Bytes(int32_t value) { return littleEndian(static_cast<uint32_t>(value), 4); }

std::string int64Bytes(int64_t value) { return littleEndian(static_cast<uint64_t>(value), 8); }

}  // namespace pack_test
