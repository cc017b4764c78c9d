// Removal of the cache entries of other versions of an application that no
// start has used for a long time, and of what interrupted starts left beside them.
#pragma once

#include <string>

// Looks at a bounded number of names in `cacheDirectory` that belong to the
// application `stem` and removes at most a few of them: entries other than
// `keptEntry` unused for the set number of days, abandoned half-made entries
// and thrown-away ones.
void removeOldCaches(const std::string& cacheDirectory, const std::string& stem, const std::string& keptEntry);

// Removes a cache entry or a sibling of one: a link itself (never its target),
// a directory of this user's with its marker first, so that it never looks
// complete while it goes. Anything else is left; false then.
bool discardCacheEntry(const std::string& path);
