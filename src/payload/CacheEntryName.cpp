/*
 * Builds and recognises cache entry names. An application name is reduced to a stem and joined by
 * '-' to the first kHashDigits hex digits of the content hash, and hidden siblings wrap that entry
 * name in a leading dot and a ".tag.kind" tail. The recognisers check the exact length and
 * lower-case hex, so another application whose stem merely begins the same is not matched.
 */
#include "payload/CacheEntryName.h"

namespace cache_names {
namespace {

constexpr size_t kLongestStem = 48;

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool isHashPart(const std::string& text) {
    if (text.size() != kHashDigits) return false;
    for (char c : text)
        if (!isHexDigit(c)) return false;
    return true;
}

bool keptAsIs(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

}  // namespace

bool isContentHash(const std::string& hash) {
    if (hash.size() != 64) return false;
    for (char c : hash)
        if (!isHexDigit(c)) return false;
    return true;
}

std::string applicationStem(const std::string& name) {
    std::string stem;
    for (char c : name) {
        // Characters past kLongestStem are cut, so a 60-character name keeps its first 48.
        if (stem.size() == kLongestStem) break;
        stem += keptAsIs(c) ? c : '_';
    }
    // A leading dot would hide the entry and could spell "." or ".."; a trailing one Windows drops.
    if (!stem.empty() && stem[0] == '.') stem[0] = '_';
    if (!stem.empty() && stem.back() == '.') stem.back() = '_';
    // For example, "My App!" gives "My_App_", and an empty name gives "app".
    return stem.empty() ? "app" : stem;
}

std::string entryName(const std::string& stem, const std::string& hash) {
    return stem + "-" + hash.substr(0, kHashDigits);
}

bool isEntryOf(const std::string& stem, const std::string& name) {
    return name.size() == stem.size() + 1 + kHashDigits && name.compare(0, stem.size(), stem) == 0 &&
           name[stem.size()] == '-' && isHashPart(name.substr(stem.size() + 1));
}

std::string siblingName(const std::string& entry, const std::string& tag, const std::string& kind) {
    return "." + entry + "." + tag + "." + kind;
}

bool isSiblingOf(const std::string& stem, const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return false;
    std::string rest = name.substr(1);
    // The search starts past the stem, the '-' and the hash part, so a dot inside the stem is not
    // taken as the end of the entry name.
    size_t dot = rest.find('.', stem.size() + 1 + kHashDigits);
    return dot != std::string::npos && isEntryOf(stem, rest.substr(0, dot));
}

}  // namespace cache_names
