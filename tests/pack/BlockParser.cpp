/*
 * Decodes a data block at an offset: a four-byte magic, a narrow and a wide key table, then
 * length-prefixed payloads up to the image's end. Reader throws std::runtime_error as soon as any
 * field would run past the image.
 */
#include "BlockParser.h"

#include <stdexcept>

namespace pack_test {

namespace {

struct Reader {
    const std::string& image;
    size_t at;

    std::string take(uint64_t count) {
        // Compares against the bytes left rather than adding count to at, so a huge count cannot
        // wrap around.
        if (count > image.size() - at) throw std::runtime_error("block cut short at " + std::to_string(at));
        std::string bytes = image.substr(at, count);
        at += count;
        return bytes;
    }
    uint64_t number(int width) {
        std::string bytes = take(width);
        uint64_t value = 0;
        // Little-endian: the last byte is shifted in first, so bytes 03 00 00 00 give 3.
        for (int i = width; i-- > 0;) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
        return value;
    }
    int32_t int32() { return static_cast<int32_t>(static_cast<uint32_t>(number(4))); }
};

std::map<int32_t, std::string> readTable(Reader& reader) {
    std::map<int32_t, std::string> table;
    for (int32_t count = reader.int32(); count > 0; --count) {
        int32_t key = reader.int32();
        if (!table.empty() && key <= table.rbegin()->first)
            throw std::runtime_error("keys not in ascending order at " + std::to_string(key));
        // A negative length becomes a huge unsigned count, which take refuses.
        table[key] = reader.take(static_cast<uint32_t>(reader.int32()));
    }
    return table;
}

}  // namespace

ParsedBlock parseBlock(const std::string& image, size_t offset) {
    Reader reader{image, offset};
    if (reader.number(4) != 0xE8E413D5) throw std::runtime_error("no block magic");
    ParsedBlock block;
    block.narrow = readTable(reader);
    block.wide = readTable(reader);
    while (reader.at < image.size()) {
        std::string payload = reader.take(reader.number(8));
        for (char& c : payload) c = static_cast<char>(c ^ 0x88);
        block.payloads.push_back(payload);
    }
    return block;
}

}  // namespace pack_test
