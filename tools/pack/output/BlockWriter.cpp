/*
 * Serialises a plan into the launcher block: a four-byte magic, then the narrow and the wide
 * table, then one payload record per included file in plan order. Each table is a count followed
 * by key, length and bytes per entry. Every integer is little-endian, and the tables are checked
 * for stream failure only once they are both written; payload copying reports its own write
 * failures.
 */
#include "output/BlockWriter.h"

#include <limits>

#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "input/InputFile.h"
#include "output/ByteCopy.h"

namespace pack {

namespace {

void putLittleEndian(std::ostream& out, uint64_t value, int width) {
    // The lowest byte goes first: 0x01020304 at width 4 is written as 04 03 02 01.
    for (int i = 0; i < width; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putInt32(std::ostream& out, int32_t value) { putLittleEndian(out, static_cast<uint32_t>(value), 4); }

void putInt64(std::ostream& out, int64_t value) { putLittleEndian(out, static_cast<uint64_t>(value), 8); }

int32_t checkedLength(size_t length, const std::string& what) {
    // Counts and lengths are written as signed 32-bit fields, so anything above 2147483647 is
    // refused rather than wrapping to a negative number.
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw PackError(what + " is too long for the block");
    return static_cast<int32_t>(length);
}

void writeTable(std::ostream& out, const std::map<int32_t, std::string>& table, const std::string& kind) {
    putInt32(out, checkedLength(table.size(), "the " + kind + " table"));
    // std::map iterates in ascending key order, so the same plan gives the same bytes whatever
    // order its settings were given in.
    for (const auto& [key, value] : table) {
        putInt32(out, key);
        putInt32(out, checkedLength(value.size(), "the " + kind + " value of key " + std::to_string(key)));
        out.write(value.data(), static_cast<std::streamsize>(value.size()));
    }
}

// Anything still readable after `size` bytes means the file grew while it was copied.
void requireEnd(std::istream& in, const std::string& path) {
    // After exactly file.size bytes, any further byte means the file grew, and the size already
    // written before the data would no longer match it.
    if (in.peek() != std::char_traits<char>::eof())
        throw PackError("included file '" + path + "' changed while being read");
}

}  // namespace

void writeTables(std::ostream& out, const std::map<int32_t, std::string>& narrow,
                 const std::map<int32_t, std::string>& wide) {
    putLittleEndian(out, block::kMagic, 4);
    writeTable(out, narrow, "narrow");
    writeTable(out, wide, "wide");
    if (!out) throw PackError("cannot write the output");
}

void writePayloadRecord(std::ostream& out, const std::string& path) {
    InputFile file = openInputFile(path, "included file");
    putInt64(out, file.size);
    // The size comes from opening the file and is written before the bytes, so a file that shrinks
    // makes copyBytes throw.
    copyBytes(file.stream, out, file.size, block::kPayloadMask, path);
    requireEnd(file.stream, path);
}

void writeBlock(std::ostream& out, const PackPlan& plan) {
    writeTables(out, plan.narrow, plan.wide);
    for (const std::string& path : plan.files) writePayloadRecord(out, path);
}

}  // namespace pack
