#include "Inspect.h"

#include <cstdio>
#include <sstream>

#include "Bytes.h"
#include "PackError.h"
#include "catalogue/Catalogue.h"
#include "input/ConfigKeys.h"
#include "input/InputFile.h"
#include "output/BlockWriter.h"
#include "output/CodePage.h"
#include "output/TemplateEnd.h"
#include "output/Utf16Text.h"
#include "resources/Manifest.h"
#include "resources/ResourceList.h"
#include "resources/SplashResources.h"
#include "resources/VersionResource.h"

namespace pack {

namespace {

class BlockReader {
public:
    BlockReader(const std::string& image, uint64_t at, uint64_t end) : image_(image), at_(at), end_(end) {}

    int64_t int32() { return static_cast<int32_t>(static_cast<uint32_t>(take(4))); }
    int64_t int64() { return static_cast<int64_t>(take(8)); }
    std::string text() {
        int64_t length = int32();
        if (length < 0 || static_cast<uint64_t>(length) > end_ - at_) damaged("a text runs past the end");
        std::string value = image_.substr(at_, static_cast<size_t>(length));
        at_ += static_cast<uint64_t>(length);
        return value;
    }
    void skip(int64_t size) {
        if (size > 0 && static_cast<uint64_t>(size) > end_ - at_) damaged("an included file runs past the end");
        if (size > 0) at_ += static_cast<uint64_t>(size);
    }
    bool atEnd() const { return at_ == end_; }
    // A signature's certificate table starts on an 8-byte boundary: zero bytes may pad the block up to it.
    bool onlyPaddingLeft() const { return end_ - at_ < 8 && image_.find_first_not_of('\0', at_) >= end_; }
    [[noreturn]] static void damaged(const std::string& why) {
        throw PackError("the launcher's block is damaged: " + why);
    }

private:
    uint64_t take(int width) {
        if (static_cast<uint64_t>(width) > end_ - at_) damaged("it ends in the middle of a field");
        uint64_t value = getLe(image_, at_, width, "the block");
        at_ += static_cast<uint64_t>(width);
        return value;
    }
    const std::string& image_;
    uint64_t at_, end_;
};

std::vector<std::string> splitNames(const std::string& names) {
    std::vector<std::string> list;
    if (names.empty()) return list;
    std::istringstream in(names);
    for (std::string name; std::getline(in, name, ';');) list.push_back(name);
    if (names.back() == ';') list.push_back("");
    return list;
}

void readBlock(const std::string& image, uint64_t end, LauncherContents& contents) {
    BlockReader reader(image, static_cast<uint64_t>(contents.templateSize), end);
    if (end < static_cast<uint64_t>(contents.templateSize) + 4 || reader.int32() != static_cast<int32_t>(block::kMagic))
        throw PackError("the file carries no launcher data block");
    for (int64_t count = reader.int32(), i = 0; i < count; ++i) {
        int32_t key = static_cast<int32_t>(reader.int32());
        std::string value = reader.text();
        contents.narrow[key] = contents.codePage ? fromCodePage(value, contents.codePage) : value;
    }
    for (int64_t count = reader.int32(), i = 0; i < count; ++i) {
        int32_t key = static_cast<int32_t>(reader.int32());
        contents.wide[key] = utf16leToUtf8(reader.text());
    }
    auto named = contents.narrow.find(key::kIncludedFileNames);
    std::vector<std::string> names = splitNames(named != contents.narrow.end() ? named->second : "");
    int64_t count = contents.narrow.count(key::kIncludedFileCount)
                        ? std::atoll(contents.narrow.at(key::kIncludedFileCount).c_str())
                        : 0;
    for (int64_t i = 0; i < count && !reader.atEnd(); ++i) {
        int64_t size = reader.int64();
        reader.skip(size);
        contents.files.push_back({static_cast<size_t>(i) < names.size() ? names[i] : "", size < 0 ? 0 : size});
    }
    if (!reader.atEnd() && !reader.onlyPaddingLeft()) BlockReader::damaged("bytes follow the last included file");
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
    for (const KeyName& name : keyNames())
        if (name.key == key) return name.name;
    return "";
}

std::string json(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool isVersion(const Resource& resource) { return !resource.type.isText() && resource.type.id == kVersionType; }

}  // namespace

LauncherContents inspectLauncher(const std::string& path, int codePage) {
    std::string image = readWholeFile(path, "launcher");
    LauncherContents contents;
    std::istringstream in(image);
    contents.templateSize = templateContentEnd(in, static_cast<int64_t>(image.size()));
    contents.pe = image.compare(0, 2, "MZ") == 0;
    std::string launcherImage = image.substr(0, static_cast<size_t>(contents.templateSize));
    uint64_t blockEnd = image.size();
    if (contents.pe) {
        contents.gui = peIsGui(launcherImage);
        contents.signedAt = peSignatureOffset(launcherImage);
        if (contents.signedAt) {
            if (contents.signedAt > blockEnd || contents.signedAt < static_cast<uint64_t>(contents.templateSize))
                throw PackError("the signature lies outside the file");
            blockEnd = contents.signedAt;
        }
        contents.codePage = codePage;
        contents.resources = peResources(launcherImage);
    } else {
        contents.resources = elfResources(launcherImage);
    }
    readBlock(image, blockEnd, contents);
    return contents;
}

std::string inspectText(const LauncherContents& contents) {
    std::ostringstream out;
    out << "kind: " << (contents.pe ? (contents.gui ? "PE GUI" : "PE console") : "ELF") << '\n';
    out << "template size: " << contents.templateSize << '\n';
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
    for (const IncludedFile& file : contents.files) out << "  " << file.name << " (" << file.size << " bytes)\n";
    out << "resources:\n";
    for (const Resource& resource : contents.resources) {
        out << "  " << typeName(resource.type) << ' ' << nameText(resource.name) << " (" << resource.data.size()
            << " bytes)\n";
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
    out << ", \"templateSize\": " << contents.templateSize << ", \"codePage\": " << contents.codePage
        << ", \"signed\": " << (contents.signedAt ? "true" : "false");
    jsonArray(out, "narrow", contents.narrow, [&](const auto& entry) {
        out << "{\"key\": " << entry.first << ", \"name\": " << json(readableKey(entry.first))
            << ", \"value\": " << json(entry.second) << "}";
    });
    jsonArray(out, "wide", contents.wide, [&](const auto& entry) {
        out << "{\"key\": " << entry.first << ", \"value\": " << json(entry.second) << "}";
    });
    jsonArray(out, "files", contents.files, [&](const IncludedFile& file) {
        out << "{\"name\": " << json(file.name) << ", \"size\": " << file.size << "}";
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
    out << "}\n";
    return out.str();
}

}  // namespace pack
