/*
 * Builds a version information resource as a tree of nodes and parses one back. versionResource
 * packs both version strings into the fixed part, puts the named strings in one string table with
 * a translation entry beside it, and nests everything under a VS_VERSION_INFO root. Each node's
 * length is filled in only after its children are in place. readVersionResource walks the same
 * layout with readNode and children, taking the versions from the fixed part and the strings from
 * every StringFileInfo table.
 */
#include "resources/VersionResource.h"

#include <algorithm>

#include "PackError.h"
#include "codecs/Bytes.h"
#include "codecs/Utf16Text.h"

namespace pack {

namespace {

constexpr uint16_t kUnicode = 1200;
constexpr uint16_t kBinary = 0, kText = 1;

// UTF-16LE with a two-byte terminator; throws PackError when the input is not valid UTF-8.
std::string utf16z(const std::string& utf8) {
    std::optional<std::string> converted = utf8ToUtf16le(utf8);
    if (!converted) throw PackError("version information '" + utf8 + "' is not UTF-8 text");
    return *converted + std::string(2, '\0');
}

// One node of the version tree: length, value length, type, key, then value and children on 4-byte boundaries.
std::string node(const std::string& key, const std::string& value, uint16_t valueLength, uint16_t type,
                 const std::string& children = "") {
    // The six header bytes are placeholders until the total length, which includes the value and
    // the children, is known.
    std::string bytes(6, '\0');
    bytes += utf16z(key);
    padTo(bytes, 4);
    bytes += value;
    if (!children.empty()) {
        padTo(bytes, 4);
        bytes += children;
    }
    // The length field is 16 bits, so a larger node cannot be written.
    if (bytes.size() > 0xFFFF) throw PackError("the version information is too long");
    putLe(bytes, 0, bytes.size(), 2);
    putLe(bytes, 2, valueLength, 2);
    putLe(bytes, 4, type, 2);
    return bytes;
}

// Pads before appending so each sibling starts on a 4-byte boundary; the first child added to an
// empty string gets no padding.
void appendChild(std::string& children, const std::string& child) {
    padTo(children, 4);
    children += child;
}

// Thirteen 32-bit little-endian fields, 52 bytes, which is the size readVersionResource requires.
// Each version takes two fields, its high half first.
std::string fixedInfo(uint64_t file, uint64_t product) {
    std::string info;
    const uint64_t fields[] = {0xFEEF04BD,
                               0x00010000,
                               file >> 32,
                               file & 0xFFFFFFFF,
                               product >> 32,
                               product & 0xFFFFFFFF,
                               0x3F,
                               0,
                               0x00040004 /* VOS_NT_WINDOWS32 */,
                               1 /* VFT_APP */,
                               0,
                               0,
                               0};
    for (uint64_t field : fields) appendLe(info, field, 4);
    return info;
}

}  // namespace

uint64_t packedVersion(const std::string& text) {
    uint64_t packed = 0;
    size_t start = 0;
    // Reads up to four dot-separated parts, each kept to 16 bits; missing or empty parts are 0,
    // and any text after the fourth dot is ignored. "1.2" gives 1, 2, 0, 0, packed as
    // 0x0001000200000000.
    for (int part = 0; part < 4; ++part) {
        uint64_t value = 0;
        if (start <= text.size() && start != std::string::npos) {
            size_t end = text.find('.', start);
            std::string digits = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            value = digits.empty() ? 0 : std::stoul(digits);
            start = end == std::string::npos ? std::string::npos : end + 1;
        }
        packed = packed << 16 | (value & 0xFFFF);
    }
    return packed;
}

Resource versionResource(const std::string& fileVersion, const std::string& productVersion,
                         const std::map<std::string, std::string>& strings) {
    std::string table;
    for (const auto& [name, value] : strings)
        if (!value.empty())
            appendChild(table, node(name, utf16z(value), static_cast<uint16_t>(utf16z(value).size() / 2), kText));
    // 040904B0 is the hex form of the same language and code page as the translation pair 0x0409
    // and 1200.
    std::string stringInfo = node("StringFileInfo", "", 0, kText, node("040904B0", "", 0, kText, table));
    std::string translation;
    appendLe(translation, kEnglishUs, 2);
    appendLe(translation, kUnicode, 2);
    std::string varInfo = node("VarFileInfo", "", 0, kText, node("Translation", translation, 4, kBinary));
    std::string children = stringInfo;
    appendChild(children, varInfo);
    std::string fixed = fixedInfo(packedVersion(fileVersion), packedVersion(productVersion));
    std::string root = node("VS_VERSION_INFO", fixed, static_cast<uint16_t>(fixed.size()), kBinary, children);
    return {{kVersionType, {}}, {1, {}}, kEnglishUs, 0, root};
}

namespace {

struct Node {
    std::string key;
    std::string value;
    uint64_t childrenAt, end;
};

// Parses the node at `at`, which must lie within `limit`. The key runs up to its UTF-16
// terminator, the value starts on the next 4-byte boundary, and a text value's length is doubled
// to get bytes. The value is clipped to the node's end, so a bad length cannot read past it.
Node readNode(const std::string& data, uint64_t at, uint64_t limit) {
    uint64_t length = getLe(data, at, 2, "the version information");
    uint64_t valueLength = getLe(data, at + 2, 2, "the version information");
    bool text = getLe(data, at + 4, 2, "the version information") == kText;
    if (length < 6 || at + length > limit) throw PackError("the version information is damaged");
    Node node{"", "", 0, at + length};
    uint64_t keyEnd = at + 6;
    while (keyEnd + 1 < node.end && (data[keyEnd] != 0 || data[keyEnd + 1] != 0)) keyEnd += 2;
    node.key = utf16leToUtf8(data.substr(at + 6, keyEnd - at - 6));
    uint64_t valueAt = alignUp(keyEnd + 2, 4);
    uint64_t valueSize = std::min(text ? valueLength * 2 : valueLength, node.end > valueAt ? node.end - valueAt : 0);
    node.value = data.substr(std::min<uint64_t>(valueAt, data.size()), valueSize);
    node.childrenAt = alignUp(valueAt + valueSize, 4);
    return node;
}

std::vector<Node> children(const std::string& data, const Node& parent) {
    std::vector<Node> nodes;
    // Stops when fewer than six bytes remain, so trailing padding is not read as a node; each next
    // child starts at the 4-aligned end of the previous one.
    for (uint64_t at = parent.childrenAt; at + 6 <= parent.end; at = alignUp(nodes.back().end, 4))
        nodes.push_back(readNode(data, at, parent.end));
    return nodes;
}

std::string dotted(uint64_t high, uint64_t low) {
    return std::to_string(high >> 16) + "." + std::to_string(high & 0xFFFF) + "." + std::to_string(low >> 16) + "." +
           std::to_string(low & 0xFFFF);
}

}  // namespace

VersionInfo readVersionResource(const std::string& data) {
    Node root = readNode(data, 0, data.size());
    if (root.key != "VS_VERSION_INFO" || root.value.size() < 52 || getLe(root.value, 0, 4, "") != 0xFEEF04BD)
        throw PackError("not a version resource");
    VersionInfo info;
    // Offsets 8 to 20 of the fixed part are the four version fields that fixedInfo writes after
    // its first two.
    info.fileVersion = dotted(getLe(root.value, 8, 4, ""), getLe(root.value, 12, 4, ""));
    info.productVersion = dotted(getLe(root.value, 16, 4, ""), getLe(root.value, 20, 4, ""));
    for (const Node& block : children(data, root)) {
        // Only string tables are read; the translation block is skipped.
        if (block.key != "StringFileInfo") continue;
        for (const Node& table : children(data, block))
            for (const Node& entry : children(data, table)) {
                std::string value = utf16leToUtf8(entry.value);
                while (!value.empty() && value.back() == '\0') value.pop_back();
                info.strings.emplace_back(entry.key, value);
            }
    }
    return info;
}

}  // namespace pack
