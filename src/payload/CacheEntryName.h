// The names inside the payload cache directory: one entry per application and
// payload, "<application>-<hash>", and the names used while one is made.
#pragma once

#include <string>

namespace cache_names {

// The file written last into a complete entry; its last-write time is the entry's last use.
constexpr const char* kCompleteMarker = ".zelto-complete";
// Hex digits of the content hash that name an entry (128 bits).
constexpr size_t kHashDigits = 32;
// Entries of other versions unused for this long are removed.
constexpr int kUnusedDays = 30;

// True for 64 lower-case hex digits, the form the builder writes.
bool isContentHash(const std::string& hash);
// The application's part of an entry name: letters, digits, '.', '_' and '-'
// stay, anything else becomes '_'; no leading dot; at most 48 characters;
// "app" when nothing is left. It never names another folder.
std::string applicationStem(const std::string& name);
// "<stem>-<first kHashDigits of hash>".
std::string entryName(const std::string& stem, const std::string& hash);
// True when `name` is an entry of the application `stem` (any version).
bool isEntryOf(const std::string& stem, const std::string& name);
// A hidden sibling name for an entry being made or thrown away: ".<entry>.<tag>.<kind>".
std::string siblingName(const std::string& entry, const std::string& tag, const std::string& kind);
// True when `name` is such a sibling of an entry of `stem`.
bool isSiblingOf(const std::string& stem, const std::string& name);

}  // namespace cache_names
