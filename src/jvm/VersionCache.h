// The per-user cache of Java versions that every launcher shares: one key per
// executable path, valid while the file's last-write time is unchanged.
#pragma once

#include <cstdint>
#include <string>

// "SOFTWARE\quillmarsh\zelto\jvms\" and the path with its separators written as '/'.
std::string versionCacheKey(const std::string& javaExe);
// The last-write time as the cache stores it: 8 bytes, low byte first.
std::string fileTimeBytes(uint64_t lastWriteTime);

// The cached version when the entry's time stamp equals `lastWriteTime`.
bool readCachedVersion(const std::string& javaExe, uint64_t lastWriteTime, std::string& version);
// Creates or replaces the entry; a registry that refuses is passed over silently.
void writeCachedVersion(const std::string& javaExe, uint64_t lastWriteTime, const std::string& version);
