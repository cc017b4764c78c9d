// Removal of the cache entries of other versions of an application that no
// start has used for a long time, and of what interrupted starts left beside them.
#pragma once

#include <functional>
#include <string>

// Looks at a bounded number of names in `cacheDirectory` that belong to the
// application `stem` and removes at most a few of them: entries other than
// `keptEntry` unused for the set number of days, abandoned half-made entries
// and thrown-away ones.
// The work stops within a small time budget, also inside an entry (its marker is gone first, so the rest is
// recognised and removed by a later start).
void removeOldCaches(const std::string& cacheDirectory, const std::string& stem, const std::string& keptEntry);
// The same with the budget given: `pastDeadline()` answers true once it is spent, asked before each entry.
void removeOldCaches(const std::string& cacheDirectory, const std::string& stem, const std::string& keptEntry,
                     const std::function<bool()>& pastDeadline);

// Removes a cache entry or a sibling of one: a link itself (never its target),
// a directory of this user's with its marker first, so that it never looks
// complete while it goes. Anything else is left; false then.
bool discardCacheEntry(const std::string& path);
