/*
 * Reads a packed launcher back for --inspect and renders what it holds as text or JSON.
 * inspectLauncher finds where the template's content ends and reads that part whole to learn the
 * kind, subsystem, signature and resources. It then walks the data block after that point with a
 * BlockStream: the magic number, the narrow table, the wide table, and one size-prefixed record
 * per included file, each hashed or skipped. The resulting LauncherContents is a plain value that
 * inspectText and inspectJson format separately; neither touches the file again.
 */
#include "Inspect.h"

#include <sstream>

#include "BlockStream.h"
#include "JsonText.h"
#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "codecs/Bytes.h"
#include "codecs/CodePage.h"
#include "codecs/ResourceList.h"
#include "codecs/Utf16Text.h"
#include "input/ConfigKeys.h"
#include "input/InputFile.h"
#include "output/BlockWriter.h"
#include "output/TemplateEnd.h"
#include "resources/Manifest.h"
#include "resources/SplashResources.h"
#include "resources/VersionResource.h"

namespace pack {

namespace {

// Splits on ';' and keeps empty names, including the trailing one that getline alone would drop:
// 'a;;b;' gives ['a', '', 'b', '']. An empty string gives no names at all.
std::vector<std::string> splitNames(const std::string& names) {
    std::vector<std::string> list;
    if (names.empty()) return list;
    std::istringstream in(names);
    for (std::string name; std::getline(in, name, ';');) list.push_back(name);
    if (names.back() == ';') list.push_back("");
    return list;
}

void readBlock(BlockStream& reader, bool readPayload, LauncherContents& contents) {
    // The block must open with the magic number; anything else means the bytes after the template
    // are not a block.
    if (reader.int32() != static_cast<int32_t>(block::kMagic))
        throw PackError("the file carries no launcher data block");
    for (int64_t count = reader.int32(), i = 0; i < count; ++i) {
        int32_t key = static_cast<int32_t>(reader.int32());
        std::string value = reader.text();
        // For a PE launcher, narrow values are stored in the given code page and turned into UTF-8
        // here. codePage stays 0 for ELF, so those bytes are kept as stored.
        contents.narrow[key] = contents.codePage ? fromCodePage(value, contents.codePage) : value;
    }
    for (int64_t count = reader.int32(), i = 0; i < count; ++i) {
        int32_t key = static_cast<int32_t>(reader.int32());
        // Wide values are stored as UTF-16LE.
        contents.wide[key] = utf16leToUtf8(reader.text());
    }
    auto named = contents.narrow.find(key::kIncludedFileNames);
    std::vector<std::string> names = splitNames(named != contents.narrow.end() ? named->second : "");
    // The file count is stored as decimal text. atoll gives 0 for text it cannot parse, and then
    // no records are read, so the leftover bytes fail the check at the end.
    int64_t count = contents.narrow.count(key::kIncludedFileCount)
                        ? std::atoll(contents.narrow.at(key::kIncludedFileCount).c_str())
                        : 0;
    // Stops at the block's end if the count claims more records than remain.
    for (int64_t i = 0; i < count && !reader.atEnd(); ++i) {
        int64_t size = reader.int64();
        // Names are paired with records by position, and records beyond the list get an empty
        // name. A negative size is shown as 0, while the reader still gets the raw value.
        IncludedFile file{static_cast<size_t>(i) < names.size() ? names[i] : "", size < 0 ? 0 : size, ""};
        if (readPayload)
            file.sha256 = reader.digest(size, block::kPayloadMask);
        else
            reader.skip(size);
        contents.files.push_back(file);
    }
    contents.payloadRead = readPayload;
    // Padding may follow the last record; any other leftover byte means the count and the data
    // disagree.
    if (!reader.atEnd() && !reader.onlyPaddingLeft()) BlockStream::damaged("bytes follow the last included file");
}

// The template's own bytes: those before the resources the builder wrote, or all of its content without them.
int64_t ownTemplateSize(const std::string& launcherImage, bool pe) {
    // The offset is 0, or lies past the image, when no resources were found; then the whole image
    // counts as the template's own bytes.
    uint64_t resourcesAt = pe ? peResourceSectionOffset(launcherImage) : elfResourceTableOffset(launcherImage);
    return resourcesAt > 0 && resourcesAt <= launcherImage.size() ? static_cast<int64_t>(resourcesAt)
                                                                  : static_cast<int64_t>(launcherImage.size());
}

std::string typeName(const ResourceName& type) {
    if (type.isText())
        return utf16leToUtf8(std::string(reinterpret_cast<const char*>(type.text.data()), type.text.size() * 2));
    switch (type.id) {
        case kBitmapType:
            return "BITMAP";
        case kIconType:
            return "ICON";
        case kDataType:
            return "RCDATA";
        case kIconGroupType:
            return "GROUP_ICON";
        case kVersionType:
            return "VERSION";
        case kManifestType:
            return "MANIFEST";
        default:
            return std::to_string(type.id);
    }
}

std::string nameText(const ResourceName& name) {
    return name.isText()
               ? utf16leToUtf8(std::string(reinterpret_cast<const char*>(name.text.data()), name.text.size() * 2))
               : std::to_string(name.id);
}

const char* readableKey(int32_t key) {
    // Any 32-bit number can be stored as a key, so a key with no catalogue row prints without a
    // name.
    const key_table::Row* row = rowForNumber(key);
    return row ? row->name : "";
}

bool isVersion(const Resource& resource) { return !resource.type.isText() && resource.type.id == kVersionType; }

}  // namespace

LauncherContents inspectLauncher(const std::string& path, int codePage, bool readPayload) {
    InputFile file = openInputFile(path, "launcher");
    LauncherContents contents;
    contents.blockOffset = templateContentEnd(file.stream, file.size);
    // Headers may claim content past the file's end: then there is no room for a block.
    if (contents.blockOffset > file.size) throw PackError("the file carries no launcher data block");
    // Only the launcher's own part is read whole; the block is read field by field.
    std::string launcherImage(static_cast<size_t>(contents.blockOffset), '\0');
    // templateContentEnd has used the stream, so its state is cleared before seeking back to the
    // start.
    file.stream.clear();
    file.stream.seekg(0);
    if (!file.stream.read(launcherImage.data(), contents.blockOffset))
        throw PackError("the launcher could not be read: it changed while being read, or a read failed");
    // An image that starts with 'MZ' is taken as PE; anything else is taken as ELF.
    contents.pe = launcherImage.compare(0, 2, "MZ") == 0;
    uint64_t blockEnd = static_cast<uint64_t>(file.size);
    if (contents.pe) {
        contents.gui = peIsGui(launcherImage);
        contents.signedAt = peSignatureOffset(launcherImage);
        // A signature's certificate table follows the block, so in a signed PE the block ends
        // where the table starts. A table that begins before the block or past the file is
        // rejected.
        if (contents.signedAt) {
            if (contents.signedAt > blockEnd || contents.signedAt < static_cast<uint64_t>(contents.blockOffset))
                throw PackError("the signature lies outside the file");
            blockEnd = contents.signedAt;
        }
        contents.codePage = codePage;
        contents.resources = peResources(launcherImage);
    } else {
        contents.resources = elfResources(launcherImage);
    }
    contents.templateSize = ownTemplateSize(launcherImage, contents.pe);
    // At least the 4-byte magic number must fit between the start and the end of the block.
    if (blockEnd < static_cast<uint64_t>(contents.blockOffset) + 4)
        throw PackError("the file carries no launcher data block");
    BlockStream reader(file.stream, static_cast<uint64_t>(contents.blockOffset), blockEnd);
    readBlock(reader, readPayload, contents);
    return contents;
}

std::string inspectText(const LauncherContents& contents) {
    std::ostringstream out;
    out << "kind: " << (contents.pe ? (contents.gui ? "PE GUI" : "PE console") : "ELF") << '\n';
    out << "template size: " << contents.templateSize << '\n';
    // The bytes between the template's own end and the block are the resources the builder added.
    // For example, templateSize 40960 and blockOffset 45056 print 4096 bytes.
    out << "resources added by the builder: " << contents.blockOffset - contents.templateSize << " bytes\n";
    out << "data block at: " << contents.blockOffset << '\n';
    if (contents.codePage) out << "code page: " << contents.codePage << '\n';
    if (contents.signedAt) out << "signed: the signature follows the block at offset " << contents.signedAt << '\n';
    out << "narrow keys:\n";
    for (const auto& [key, value] : contents.narrow) {
        std::string name = readableKey(key);
        out << "  " << key << (name.empty() ? "" : " " + name) << " = " << value << '\n';
    }
    out << "wide keys:\n";
    for (const auto& [key, value] : contents.wide) out << "  wide." << key << " = " << value << '\n';
    out << "included files:\n";
    for (const IncludedFile& file : contents.files)
        out << "  " << file.name << " (" << file.size << " bytes" << (contents.payloadRead ? ", sha256 " : "")
            << file.sha256 << ")\n";
    out << "resources:\n";
    for (const Resource& resource : contents.resources) {
        out << "  " << typeName(resource.type) << ' ' << nameText(resource.name) << " (" << resource.data.size()
            << " bytes)\n";
        // Only a version resource is decoded further, into its two version numbers and its string
        // table.
        if (!isVersion(resource)) continue;
        VersionInfo info = readVersionResource(resource.data);
        out << "    file version " << info.fileVersion << ", product version " << info.productVersion << '\n';
        for (const auto& [name, value] : info.strings) out << "    " << name << " = " << value << '\n';
    }
    return out.str();
}

namespace {

// `,\n "name": [` and one element per item, each on its own line, written by `element`.
template <typename Items, typename WriteElement>
void jsonArray(std::ostringstream& out, const char* name, const Items& items, WriteElement element) {
    // Each array opens with a comma, so it must follow a field that is already written;
    // inspectJson writes all of its scalar fields first.
    out << ",\n \"" << name << "\": [";
    const char* separator = "";
    for (const auto& item : items) {
        out << separator << "\n  ";
        element(item);
        separator = ",";
    }
    out << "]";
}

}  // namespace

std::string inspectJson(const LauncherContents& contents) {
    std::ostringstream out;
    out << "{\"kind\": " << json(contents.pe ? "PE" : "ELF");
    if (contents.pe) out << ", \"subsystem\": " << json(contents.gui ? "GUI" : "console");
    out << ", \"templateSize\": " << contents.templateSize
        << ", \"addedResourcesSize\": " << contents.blockOffset - contents.templateSize
        << ", \"blockOffset\": " << contents.blockOffset << ", \"codePage\": " << contents.codePage
        << ", \"signed\": " << (contents.signedAt ? "true" : "false");
    // std::map yields keys in ascending order, so the output's order is stable from run to run.
    jsonArray(out, "narrow", contents.narrow, [&](const auto& entry) {
        out << "{\"key\": " << entry.first << ", \"name\": " << json(readableKey(entry.first))
            << ", \"value\": " << json(entry.second) << "}";
    });
    jsonArray(out, "wide", contents.wide, [&](const auto& entry) {
        out << "{\"key\": " << entry.first << ", \"value\": " << json(entry.second) << "}";
    });
    jsonArray(out, "files", contents.files, [&](const IncludedFile& file) {
        out << "{\"name\": " << json(file.name) << ", \"size\": " << file.size;
        if (contents.payloadRead) out << ", \"sha256\": " << json(file.sha256);
        out << "}";
    });
    jsonArray(out, "resources", contents.resources, [&](const Resource& resource) {
        out << "{\"type\": " << json(typeName(resource.type))
            << ", \"name\": " << (resource.name.isText() ? json(nameText(resource.name)) : nameText(resource.name))
            << ", \"size\": " << resource.data.size();
        if (isVersion(resource)) {
            VersionInfo info = readVersionResource(resource.data);
            out << ", \"fileVersion\": " << json(info.fileVersion)
                << ", \"productVersion\": " << json(info.productVersion) << ", \"strings\": {";
            const char* comma = "";
            for (const auto& [name, value] : info.strings) {
                out << comma << json(name) << ": " << json(value);
                comma = ", ";
            }
            out << "}";
        }
        out << "}";
    });
    // The closing brace ends the object that the "kind" field opened.
    out << "}\n";
    return out.str();
}

}  // namespace pack
