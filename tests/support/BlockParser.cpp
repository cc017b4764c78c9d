/*
 * Reads back a launcher data block laid out as a 4-byte little-endian magic, a narrow table, a
 * wide table, then payload records until the image ends. Each table is a signed count followed by
 * entries of key, length and text, with keys strictly ascending. Each payload is an 8-byte size
 * and that many bytes XOR-masked with block::kPayloadMask. Reader walks the image once, moving
 * `at` forward, and can record every field it consumes. Because parseBlock and blockFields both go
 * through the same parse, the reported layout always matches what the parser accepted.
 */
#include "BlockParser.h"

#include <stdexcept>

#include "catalogue/PayloadRecord.h"

namespace pack_test {

namespace {

struct Reader {
    const std::string& image;
    size_t at;
    // When null, take records nothing, so parseBlock pays no cost for the layout.
    std::vector<BlockField>* fields = nullptr;  // filled when the caller wants the layout

    std::string take(uint64_t count, FieldKind kind, const std::string& name) {
        // Comparing against the bytes left, rather than computing at + count, means a huge count
        // from a hostile length cannot wrap around and pass.
        if (count > image.size() - at) throw std::runtime_error("block cut short at " + std::to_string(at));
        if (fields) fields->push_back({kind, name, at, static_cast<size_t>(count)});
        std::string bytes = image.substr(at, count);
        at += count;
        return bytes;
    }
    uint64_t number(int width, FieldKind kind, const std::string& name) {
        std::string bytes = take(width, kind, name);
        uint64_t value = 0;
        // Reads the bytes from last to first so the result is little-endian; for example, D5 13 E4
        // E8 gives 0xE8E413D5.
        for (int i = width; i-- > 0;) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
        return value;
    }
    int32_t int32(FieldKind kind, const std::string& name) {
        // The 32-bit value is reinterpreted as signed, so a count with the top bit set is negative
        // and readTable then reads no entries.
        return static_cast<int32_t>(static_cast<uint32_t>(number(4, kind, name)));
    }
};

std::map<int32_t, std::string> readTable(Reader& reader, const std::string& table, FieldKind textKind) {
    std::map<int32_t, std::string> entries;
    // A zero or negative count leaves the table empty.
    for (int32_t count = reader.int32(FieldKind::Count, table + " count"); count > 0; --count) {
        int32_t key = reader.int32(FieldKind::Key, table + " key after " + std::to_string(entries.size()));
        // Keys must rise strictly, so a repeated key is refused here rather than silently
        // overwriting an earlier entry in the map.
        if (!entries.empty() && key <= entries.rbegin()->first)
            throw std::runtime_error("keys not in ascending order at " + std::to_string(key));
        std::string name = table + " " + std::to_string(key);
        // A negative length becomes a large unsigned value, which take then refuses as running
        // past the image.
        uint32_t length = static_cast<uint32_t>(reader.int32(FieldKind::Length, name + " length"));
        entries[key] = reader.take(length, textKind, name + " text");
    }
    return entries;
}

ParsedBlock parse(Reader& reader) {
    if (reader.number(4, FieldKind::Magic, "magic") != 0xE8E413D5) throw std::runtime_error("no block magic");
    ParsedBlock block;
    block.narrow = readTable(reader, "narrow", FieldKind::NarrowText);
    block.wide = readTable(reader, "wide", FieldKind::WideText);
    // Payloads are read until the image ends, so the block must finish exactly at the end of the
    // image; a cut size or cut bytes throws from take.
    while (reader.at < reader.image.size()) {
        std::string record = "payload " + std::to_string(block.payloads.size());
        std::string payload = reader.take(reader.number(8, FieldKind::PayloadSize, record + " size"),
                                          FieldKind::PayloadBytes, record + " bytes");
        // Undoes the mask byte by byte, so ParsedBlock holds the plain payload bytes.
        for (char& c : payload) c = static_cast<char>(c ^ block::kPayloadMask);
        block.payloads.push_back(payload);
    }
    return block;
}

}  // namespace

ParsedBlock parseBlock(const std::string& image, size_t offset) {
    Reader reader{image, offset};
    return parse(reader);
}

std::vector<BlockField> blockFields(const std::string& image, size_t offset) {
    std::vector<BlockField> fields;
    // The fields are collected as a side effect of a full parse, and the parsed block itself is
    // discarded.
    Reader reader{image, offset, &fields};
    parse(reader);
    return fields;
}

}  // namespace pack_test
