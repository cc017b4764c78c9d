/*
 * Merges resource lists and checks byte ranges for the resource writers. An added resource
 * displaces older ones of the same type and name. Afterwards, the images that only a displaced
 * icon group used are dropped. Ranges read from a table are checked to lie apart and inside the
 * file.
 */
#include "codecs/ResourceList.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "PackError.h"

namespace pack {

const char16_t kSplashIconName[] = u"ID_SPLASH_ICON";

bool ResourceName::operator<(const ResourceName& other) const {
    if (isText() != other.isText()) return isText();
    return isText() ? text < other.text : id < other.id;
}

namespace {

// The RT_ICON numbers a group directory names (6-byte header, 14-byte entries ending in the number).
std::set<uint32_t> groupImageIds(const std::string& group) {
    std::set<uint32_t> ids;
    // The loop stops at the last whole entry and ignores a cut-off tail; the first entry's number
    // sits at bytes 18 and 19.
    for (size_t entry = 6; entry + 14 <= group.size(); entry += 14)
        ids.insert(static_cast<unsigned char>(group[entry + 12]) | static_cast<unsigned char>(group[entry + 13]) << 8);
    return ids;
}

bool isIconGroup(const Resource& resource) { return !resource.type.isText() && resource.type.id == kIconGroupType; }

// Images of a replaced icon group that no remaining group uses would only take room.
void dropOrphanedIcons(ResourceList& resources, const std::set<uint32_t>& candidates) {
    std::set<uint32_t> used;
    for (const Resource& resource : resources)
        if (isIconGroup(resource))
            for (uint32_t id : groupImageIds(resource.data)) used.insert(id);
    resources.erase(std::remove_if(resources.begin(), resources.end(),
                                   [&](const Resource& resource) {
                                       // Only images that belonged to a replaced group are
                                       // candidates, so an unused image of any other origin stays.
                                       return !resource.type.isText() && resource.type.id == kIconType &&
                                              !resource.name.isText() && candidates.count(resource.name.id) &&
                                              !used.count(resource.name.id);
                                   }),
                    resources.end());
}

}  // namespace

void mergeResources(ResourceList& existing, const ResourceList& added) {
    std::set<uint32_t> replacedImages;
    // Collected before erasing, while the old groups' data is still in the list.
    for (const Resource& old : existing)
        for (const Resource& resource : added)
            if (isIconGroup(old) && old.type == resource.type && old.name == resource.name)
                for (uint32_t id : groupImageIds(old.data)) replacedImages.insert(id);
    for (const Resource& resource : added) {
        // Matching ignores language and code page. Each added resource erases only older entries,
        // so two added resources with the same type and name both remain.
        existing.erase(std::remove_if(existing.begin(), existing.end(),
                                      [&resource](const Resource& old) {
                                          return old.type == resource.type && old.name == resource.name;
                                      }),
                       existing.end());
    }
    std::copy(added.begin(), added.end(), std::back_inserter(existing));
    dropOrphanedIcons(existing, replacedImages);
}

uint32_t highestIconId(const ResourceList& resources) {
    // Stays 0 when no numbered icon exists; string-named icons are not counted.
    uint32_t highest = 0;
    for (const Resource& resource : resources)
        if (!resource.type.isText() && resource.type.id == kIconType && !resource.name.isText())
            highest = std::max(highest, resource.name.id);
    return highest;
}

void requireSeparateRanges(std::vector<ByteRange>& ranges, uint64_t total) {
    std::sort(ranges.begin(), ranges.end(), [](const ByteRange& a, const ByteRange& b) { return a.offset < b.offset; });
    uint64_t end = 0;
    for (const ByteRange& range : ranges) {
        // The subtraction form avoids overflow. With {0,10} then {8,4}, the second fails because 8
        // is below the end 10, while a range starting exactly at the previous end passes.
        if (range.offset > total || range.size > total - range.offset || range.offset < end)
            throw PackError(kHostileResources);
        end = range.offset + range.size;
    }
}

}  // namespace pack
