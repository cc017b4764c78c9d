/*
 * Turns an ICO file into Windows icon resources. Each image's bytes become an icon resource
 * numbered from firstId. A group resource holds the file's 6-byte directory header, followed per
 * image by a 14-byte entry: the first 12 bytes of its file entry plus its number. Any PackError
 * raised on the way is reported as a broken file named by path.
 */
#include "resources/IconFile.h"

#include "PackError.h"
#include "codecs/Bytes.h"

namespace pack {

namespace {

constexpr uint64_t kDirectorySize = 6;
constexpr uint64_t kFileEntrySize = 16;
constexpr uint32_t kLastIconId = 0xFFFF;

[[noreturn]] void broken(const std::string& path, const std::string& why) {
    throw PackError("splash icon '" + path + "' is not a usable ICO file: " + why);
}

// The 12 bytes an image's file entry and group entry share, then the image's number.
std::string groupEntry(const std::string& file, uint64_t entry, uint32_t id) {
    std::string bytes = slice(file, entry, 12, "an icon entry");
    appendLe(bytes, id, 2);
    return bytes;
}

}  // namespace

ResourceList iconResources(const std::string& file, const std::u16string& groupName, uint32_t firstId,
                           const std::string& path) {
    try {
        if (getLe(file, 0, 2, "the icon header") != 0 || getLe(file, 2, 2, "the icon header") != 1)
            broken(path, "no icon header");
        uint64_t count = getLe(file, 4, 2, "the icon header");
        if (count == 0) broken(path, "it holds no image");
        // The numbers run from firstId to firstId + count - 1, for example 1 to 3 for three
        // images, and must fit in 16 bits.
        if (firstId + count - 1 > kLastIconId) broken(path, "too many icon images");
        ResourceList resources;
        std::string group = slice(file, 0, kDirectorySize, "the icon header");
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t entry = kDirectorySize + i * kFileEntrySize;
            uint64_t size = getLe(file, entry + 8, 4, "an icon entry");
            uint64_t offset = getLe(file, entry + 12, 4, "an icon entry");
            if (size == 0) broken(path, "image " + std::to_string(i) + " is empty");
            uint32_t id = static_cast<uint32_t>(firstId + i);
            resources.push_back({{kIconType, {}}, {id, {}}, 0, 0, slice(file, offset, size, "an icon image")});
            group += groupEntry(file, entry, id);
        }
        resources.push_back({{kIconGroupType, {}}, {0, groupName}, 0, 0, group});
        return resources;
    } catch (const PackError& error) {
        // A message that already starts with "splash icon" came from broken and passes through
        // unchanged. Errors from getLe or slice, such as a cut-off file, are wrapped once with the
        // path.
        if (std::string(error.what()).rfind("splash icon", 0) == 0) throw;
        broken(path, error.what());
    }
}

}  // namespace pack
