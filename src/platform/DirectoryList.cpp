// The same code on both platforms: it asks the platform only where a list
// splits and which entries are anchored.
#include "platform/Platform.h"
#include "platform/PlatformDirectoryList.h"

namespace platform {

DirectoryList::DirectoryList(const std::string& text) {
    size_t start = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !separatesDirectoryList(text[at])) continue;
        std::string entry = text.substr(start, at - start);
        start = at + 1;
        if (entry.empty()) continue;
        if (isAnchoredDirectory(entry))
            entries_.push_back(entry);
        else
            leftOut_.push_back(entry);
    }
}

void DirectoryList::append(const DirectoryList& more) {
    entries_.insert(entries_.end(), more.entries_.begin(), more.entries_.end());
    leftOut_.insert(leftOut_.end(), more.leftOut_.begin(), more.leftOut_.end());
}

std::string DirectoryList::text() const {
    std::string joined;
    for (const std::string& entry : entries_) {
        if (!joined.empty()) joined += kPathListSeparator;
        joined += entry;
    }
    return joined;
}

}  // namespace platform
