#include "platform/posix/LockDirectory.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace lock_files {
namespace {

// Well below NAME_MAX (255), with room for the suffixes the files get.
constexpr size_t kLongestStem = 200;
constexpr size_t kKeptPrefix = 160;

bool keptAsIs(unsigned char c, bool first) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    if (c == '.') return !first;
    return c == '_' || c == ',' || c == '+' || c == '=' || c == '@' || c == '-';
}

uint64_t fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string hex(uint64_t value, int digits) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 0xF];
    return text;
}

}  // namespace

std::string fileStem(const std::string& name) {
    if (name.empty()) return "%";  // a lone '%' is never the escape of a character
    std::string stem;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (keptAsIs(c, i == 0))
            stem += static_cast<char>(c);
        else
            stem += "%" + hex(c, 2);
    }
    if (stem.size() <= kLongestStem) return stem;
    return stem.substr(0, kKeptPrefix) + "~" + hex(fnv1a(name), 16);
}

// Another user who can write into the directory could replace the lock files
// (or a hand-over file) with their own: such a directory is refused too.
bool usableDirectory(const std::string& directory) {
    if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (lstat(directory.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

std::string homeCacheDirectory() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (cache && cache[0] == '/') {
        base = cache;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        base = std::string(home) + "/.cache";
    }
    // The parents may exist already with any mode; only the last level must be private.
    mkdir(base.c_str(), 0700);
    mkdir((base + "/zelto").c_str(), 0700);
    return base + "/zelto";
}

std::string homeFallback() {
    std::string cache = homeCacheDirectory();
    return cache.empty() ? cache : cache + "/locks";
}

std::string directory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative XDG_RUNTIME_DIR is invalid and ignored, as the XDG rules say.
    if (runtime && runtime[0] == '/') {
        std::string candidate = std::string(runtime) + "/zelto";
        if (usableDirectory(candidate)) return candidate;
    }
    std::string fallback = "/tmp/zelto-" + std::to_string(geteuid());
    if (usableDirectory(fallback)) return fallback;
    // Someone else took the name in /tmp: without a private directory of its own
    // single-instance mode would let two instances run side by side.
    std::string home = homeFallback();
    return !home.empty() && usableDirectory(home) ? home : std::string();
}

}  // namespace lock_files
}  // namespace platform
