/*
 * Writes and reads a PE resource directory: a three-level tree of type, name and language tables
 * whose leaves point at data entries. writeResourceDirectory groups resources into nested maps for
 * Writer. Writer first plans every offset, then emits in one pass the directory tables, the
 * 16-byte data entries, the length-prefixed names and the 8-aligned data. readResourceDirectory
 * walks the tree recursively through Reader, counting tables, entries and copied name text against
 * limits. The data bytes are copied only after all data ranges are accepted as separate.
 */
#include "resources/PeResourceDirectory.h"

#include <map>

#include "PackError.h"
#include "codecs/Bytes.h"
#include "codecs/ResourceList.h"

namespace pack {

namespace {

// On a name field it marks a string offset; on a target it marks a subdirectory rather than a data
// entry.
constexpr uint32_t kHighBit = 0x80000000;
constexpr uint64_t kDirectoryHeader = 16;
constexpr uint64_t kDirectoryEntry = 8;
constexpr uint64_t kDataEntry = 16;
constexpr uint64_t kMostEntries = 0xFFFF;
// The name text a directory may copy while it is read: this many code units per byte of the file, and at least
// kNameCopyFloor.
constexpr uint64_t kNameCopyFactor = 8;
constexpr uint64_t kNameCopyFloor = 1 << 16;

using Languages = std::map<uint16_t, const Resource*>;
using Names = std::map<ResourceName, Languages>;
using Types = std::map<ResourceName, Names>;

// A 16-byte header plus 8 bytes per entry. One type holding one name in one language needs three
// tables of 24 bytes, 72 in all.
uint64_t tableSize(size_t entries) { return kDirectoryHeader + kDirectoryEntry * entries; }

size_t textCount(const std::vector<ResourceName>& keys) {
    size_t count = 0;
    for (const ResourceName& key : keys) count += key.isText() ? 1 : 0;
    return count;
}

// Positions of every part, worked out before anything is written.
struct Layout {
    std::map<std::u16string, uint64_t> strings;
    uint64_t directoriesEnd = 0;
    uint64_t dataEntriesAt = 0;
    uint64_t stringsEnd = 0;
};

// Each distinct text is placed once, taking a 2-byte length plus 2 bytes per code unit. Offsets
// count from the start of the string area until plan shifts them.
void noteString(Layout& layout, const ResourceName& name, uint64_t& stringBytes) {
    if (!name.isText() || layout.strings.count(name.text)) return;
    layout.strings[name.text] = stringBytes;
    stringBytes += 2 + 2 * name.text.size();
}

class Writer {
public:
    Writer(const Types& types, uint32_t sectionRva) : types_(types), rva_(sectionRva) {}

    std::string write() {
        plan();
        writeDirectories();
        writeStrings();
        writeData();
        return out_;
    }

private:
    // Tables start at 0, data entries follow at directoriesEnd, and strings follow the entries. In
    // the 72-byte example the single data entry sits at 72 and strings start at 88.
    void plan() {
        uint64_t directories = tableSize(types_.size()), leaves = 0, stringBytes = 0;
        for (const auto& [type, names] : types_) {
            directories += tableSize(names.size());
            noteString(layout_, type, stringBytes);
            for (const auto& [name, languages] : names) {
                directories += tableSize(languages.size());
                noteString(layout_, name, stringBytes);
                leaves += languages.size();
            }
        }
        layout_.directoriesEnd = directories;
        layout_.dataEntriesAt = directories;
        uint64_t stringsAt = directories + kDataEntry * leaves;
        for (auto& entry : layout_.strings) entry.second += stringsAt;
        layout_.stringsEnd = stringsAt + stringBytes;
    }

    template <typename Map>
    void writeTable(const Map& entries, const std::function<uint32_t(size_t)>& target) {
        std::vector<ResourceName> keys;
        for (const auto& entry : entries) keys.push_back(key(entry.first));
        appendLe(out_, 0, 4);  // characteristics
        appendLe(out_, 0, 4);  // time stamp
        appendLe(out_, 0, 4);  // version
        appendLe(out_, textCount(keys), 2);
        appendLe(out_, keys.size() - textCount(keys), 2);
        for (size_t i = 0; i < keys.size(); ++i) {
            appendLe(out_, keys[i].isText() ? (kHighBit | layout_.strings.at(keys[i].text)) : keys[i].id, 4);
            appendLe(out_, target(i), 4);
        }
    }

    static ResourceName key(const ResourceName& name) { return name; }
    // Lets language keys go through writeTable as numeric names.
    static ResourceName key(uint16_t language) { return {language, {}}; }

    void writeDirectories() {
        // Tables are laid out breadth first: root, then every name table, then every language
        // table. The writing loops below follow the same map order, so each precomputed offset
        // matches what is written there.
        uint64_t next = tableSize(types_.size());
        std::vector<uint64_t> typeTables, nameTables;
        for (const auto& entry : types_) {
            typeTables.push_back(next);
            next += tableSize(entry.second.size());
        }
        for (const auto& entry : types_)
            for (const auto& name : entry.second) {
                nameTables.push_back(next);
                next += tableSize(name.second.size());
            }
        writeTable(types_, [&](size_t i) { return static_cast<uint32_t>(kHighBit | typeTables[i]); });
        size_t nameIndex = 0, leafIndex = 0;
        for (const auto& entry : types_) {
            size_t first = nameIndex;
            writeTable(entry.second, [&](size_t i) { return static_cast<uint32_t>(kHighBit | nameTables[first + i]); });
            nameIndex += entry.second.size();
        }
        for (const auto& entry : types_)
            for (const auto& name : entry.second) {
                size_t first = leafIndex;
                writeTable(name.second, [&](size_t i) {
                    // leaves_ is filled in the same order as these targets, and writeStrings
                    // relies on that when it emits the data entries.
                    return static_cast<uint32_t>(layout_.dataEntriesAt + kDataEntry * (first + i));
                });
                for (const auto& language : name.second) leaves_.push_back(language.second);
                leafIndex += name.second.size();
            }
    }

    void writeStrings() {
        // Data entries come first; their data positions are known once the strings are placed.
        std::string entries;
        // out_ reaches exactly stringsEnd bytes once the names are written, so this start matches
        // the padding writeData adds. Each entry holds an RVA, the size, the code page and a zero
        // reserved field.
        uint64_t dataAt = alignUp(layout_.stringsEnd, 8);
        for (const Resource* resource : leaves_) {
            appendLe(entries, rva_ + dataAt, 4);
            appendLe(entries, resource->data.size(), 4);
            appendLe(entries, resource->codePage, 4);
            appendLe(entries, 0, 4);
            dataAt = alignUp(dataAt + resource->data.size(), 8);
        }
        out_ += entries;
        // The strings map iterates by text, but offsets were handed out in the order names were
        // first met. Re-sorting by offset writes each name where the name fields point.
        std::map<uint64_t, std::u16string> byOffset;
        for (const auto& [text, offset] : layout_.strings) byOffset[offset] = text;
        for (const auto& [offset, text] : byOffset) {
            appendLe(out_, text.size(), 2);
            for (char16_t unit : text) appendLe(out_, unit, 2);
        }
    }

    void writeData() {
        for (const Resource* resource : leaves_) {
            padTo(out_, 8);
            out_ += resource->data;
        }
        padTo(out_, 8);
    }

    const Types& types_;
    uint32_t rva_;
    Layout layout_;
    std::vector<const Resource*> leaves_;
    std::string out_;
};

class Reader {
public:
    // root_ is a file offset, and name, subdirectory and data entry offsets are relative to it;
    // data positions are RVAs converted by toOffset_.
    Reader(const std::string& image, uint64_t root, const RvaToOffset& toOffset)
        : image_(image), root_(root), toOffset_(toOffset) {}

    ResourceList read() {
        readLevel(0, 0, {});
        std::vector<ByteRange> ranges;
        for (const Leaf& leaf : leaves_) ranges.push_back({leaf.offset, leaf.size});
        requireSeparateRanges(ranges, image_.size());
        // Checked first, copied once: the ranges are disjoint, so the copies add up to at most the file.
        for (Leaf& leaf : leaves_) {
            leaf.resource.data = image_.substr(leaf.offset, leaf.size);
            resources_.push_back(std::move(leaf.resource));
        }
        return resources_;
    }

private:
    // Every copy of a name's text counts, not only its first reading: a long type name shared by thousands of leaves
    // would otherwise be copied into each (gigabytes from a file of kilobytes). A real directory copies each of its
    // names a few times per leaf, and every leaf takes bytes of the file, so a small multiple of the file's size is
    // far more than any real one needs.
    void charge(uint64_t units) {
        nameUnits_ += units;
        // With a 10 000-byte file the limit is 8 × 10 000 + 65 536 = 145 536 code units.
        if (nameUnits_ > kNameCopyFactor * image_.size() + kNameCopyFloor)
            throw PackError("the launcher's resource names are repeated beyond any real resource directory");
    }

    static uint64_t textUnits(const std::vector<ResourceName>& path) {
        uint64_t units = 0;
        for (const ResourceName& name : path) units += name.text.size();
        return units;
    }

    ResourceName nameAt(uint32_t field) {
        if (!(field & kHighBit)) return {field, {}};
        uint64_t at = root_ + (field & ~kHighBit);
        uint64_t length = getLe(image_, at, 2, "a resource name");
        // Entries may share a name; a hostile directory must not make them copy more text than the file holds.
        charge(length);
        std::u16string text;
        for (uint64_t i = 0; i < length; ++i)
            text.push_back(static_cast<char16_t>(getLe(image_, at + 2 + 2 * i, 2, "a resource name")));
        if (text.empty()) throw PackError("the template's resources hold an empty name");
        return {0, text};
    }

    void readLevel(uint64_t directory, int level, std::vector<ResourceName> path) {
        // Counting tables, rather than tracking visited ones, stops a directory that points back
        // at itself after 0xFFFF tables.
        if (++tables_ > kMostEntries) throw PackError("the template's resource directory loops");
        uint64_t at = root_ + directory;
        uint64_t count =
            getLe(image_, at + 12, 2, "a resource directory") + getLe(image_, at + 14, 2, "a resource directory");
        entries_ += count;
        if (entries_ > kMostEntries) throw PackError("the template holds too many resources");
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t entry = at + kDirectoryHeader + kDirectoryEntry * i;
            ResourceName name = nameAt(static_cast<uint32_t>(getLe(image_, entry, 4, "a resource entry")));
            uint32_t target = static_cast<uint32_t>(getLe(image_, entry + 4, 4, "a resource entry"));
            charge(textUnits(path) + name.text.size());  // the copy below
            std::vector<ResourceName> below = path;
            below.push_back(name);
            bool subdirectory = (target & kHighBit) != 0;
            // Levels 0 and 1 must point at subdirectories and level 2 at data entries, so every
            // leaf's path holds exactly type, name and language.
            if (subdirectory != (level < 2)) throw PackError("the template's resource directory is malformed");
            if (subdirectory)
                readLevel(target & ~kHighBit, level + 1, below);
            else
                readLeaf(target, below);
        }
    }

    void readLeaf(uint32_t entry, const std::vector<ResourceName>& path) {
        uint64_t at = root_ + entry;
        uint64_t dataRva = getLe(image_, at, 4, "a resource data entry");
        uint64_t size = getLe(image_, at + 4, 4, "a resource data entry");
        charge(textUnits(path));  // the leaf's own copies of its type and name
        Resource resource;
        resource.type = path[0];
        resource.name = path[1];
        // Keeps only the low 16 bits of the language entry's number.
        resource.language = static_cast<uint16_t>(path[2].id);
        resource.codePage = static_cast<uint32_t>(getLe(image_, at + 8, 4, "a resource data entry"));
        // Only the file offset and size are kept here; read copies the bytes after its range
        // check.
        leaves_.push_back({std::move(resource), toOffset_(dataRva, size), size});
    }

    struct Leaf {
        Resource resource;
        uint64_t offset, size;
    };

    const std::string& image_;
    uint64_t root_;
    const RvaToOffset& toOffset_;
    uint64_t tables_ = 0, entries_ = 0, nameUnits_ = 0;
    std::vector<Leaf> leaves_;
    ResourceList resources_;
};

}  // namespace

std::string writeResourceDirectory(const ResourceList& resources, uint32_t sectionRva) {
    Types types;
    // A later resource with the same type, name and language replaces an earlier one. The maps
    // hold pointers into resources, which outlives the Writer here.
    for (const Resource& resource : resources) types[resource.type][resource.name][resource.language] = &resource;
    return Writer(types, sectionRva).write();
}

ResourceList readResourceDirectory(const std::string& image, uint32_t directoryRva, const RvaToOffset& toOffset) {
    // The root's RVA is converted with the header's size as its length.
    uint64_t root = toOffset(directoryRva, kDirectoryHeader);
    return Reader(image, root, toOffset).read();
}

}  // namespace pack
