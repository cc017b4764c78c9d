// An independent reader of launcher data blocks, to check what zelto-pack wrote.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pack_test {

struct ParsedBlock {
    std::map<int32_t, std::string> narrow;
    std::map<int32_t, std::string> wide;  // raw UTF-16LE bytes
    std::vector<std::string> payloads;    // decoded (XOR undone)
};

// Parses the block starting at `offset`, which must run exactly to the end of `image`; throws on any fault.
ParsedBlock parseBlock(const std::string& image, size_t offset);

enum class FieldKind { Magic, Count, Key, Length, NarrowText, WideText, PayloadSize, PayloadBytes };

// One field of a block: where it lies in the image and what it holds.
struct BlockField {
    FieldKind kind;
    std::string name;  // readable, for test messages
    size_t offset;
    size_t size;
};

// The fields of the block at `offset` in file order, found as parseBlock reads them; throws like it.
std::vector<BlockField> blockFields(const std::string& image, size_t offset);

}  // namespace pack_test
