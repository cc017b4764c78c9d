// Windows resources as plain data: the splash resources the builder adds, and those a template already carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"

namespace pack {

// Resource types: those the launcher reads come from the catalogue, the rest only the builder writes.
constexpr uint32_t kBitmapType = resource::kBitmapType;
constexpr uint32_t kIconType = 3;  // RT_ICON
constexpr uint32_t kDataType = resource::kDataType;
constexpr uint32_t kIconGroupType = 14;              // RT_GROUP_ICON
constexpr uint32_t kVersionType = 16;                // RT_VERSION
constexpr uint32_t kManifestType = 24;               // RT_MANIFEST
constexpr uint32_t kSplashId = resource::kSplashId;  // bitmap and image
extern const char16_t kSplashIconName[];             // u"ID_SPLASH_ICON"

// A resource type or name: a number, or (when `text` is not empty) a string.
struct ResourceName {
    uint32_t id = 0;
    std::u16string text;

    bool isText() const { return !text.empty(); }
    bool operator==(const ResourceName& other) const { return id == other.id && text == other.text; }
    // The order of a resource directory: strings first (by code unit), then numbers ascending.
    bool operator<(const ResourceName& other) const;
};

struct Resource {
    ResourceName type;
    ResourceName name;
    uint16_t language = 0;
    uint32_t codePage = 0;
    std::string data;
};

using ResourceList = std::vector<Resource>;

// Files named by the configuration; an empty path adds nothing.
struct ResourceFiles {
    std::string bitmap;     // a BMP file: bitmap 10000
    std::string icon;       // an ICO file: icon group "ID_SPLASH_ICON"
    std::string image;      // any file: RCDATA 10000
    std::string appIcon;    // an ICO file: icon group 1 (Windows only)
    ResourceList prepared;  // resources the builder made itself: manifest, version information (Windows only)

    bool any() const {
        return !bitmap.empty() || !icon.empty() || !image.empty() || !appIcon.empty() || !prepared.empty();
    }
};

// Puts `added` into `existing`: an added resource replaces every one of the same type and name, and the images of a
// replaced icon group go with it unless another group still uses them.
void mergeResources(ResourceList& existing, const ResourceList& added);

// Where one resource's bytes lie in the file (or table) it is read from.
struct ByteRange {
    uint64_t offset, size;
};

// The one error for a resource table or directory whose entries overlap or reach past the bytes that hold them.
inline constexpr const char* kHostileResources = "the launcher's resources overlap or lie outside the file";

// Throws kHostileResources unless every range lies inside `total` bytes and no two share a byte, so that copying
// each range costs at most `total` bytes in all. Sorts `ranges`.
void requireSeparateRanges(std::vector<ByteRange>& ranges, uint64_t total);

// The highest RT_ICON number in use, so new icon images get numbers of their own.
uint32_t highestIconId(const ResourceList& resources);

}  // namespace pack
