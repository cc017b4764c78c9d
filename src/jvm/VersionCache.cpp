/*
 * Caches the version string of a java executable in the current user's registry, with one key per
 * executable path. Each entry pairs the version with the executable's last write time.
 * readCachedVersion returns a version only while that time still matches the one
 * writeCachedVersion stored.
 */
#include "jvm/VersionCache.h"

#include <algorithm>

#include "platform/Platform.h"
#include "platform/PlatformRegistry.h"
#include "text/LittleEndian.h"

namespace {

const char kJvmsKey[] = "SOFTWARE\\quillmarsh\\zelto\\jvms\\";
const char kTimeValue[] = "LastWriteTime";
const char kVersionValue[] = "Version";
constexpr size_t kTimeBytes = 8;

}  // namespace

// Separators become '/', so the whole path forms one subkey name: with '\' as the separator,
// a\b\java.exe gives the subkey a/b/java.exe below the cache key.
std::string versionCacheKey(const std::string& javaExe) {
    std::string name = javaExe;
    std::replace(name.begin(), name.end(), platform::kPathSeparator, '/');
    return kJvmsKey + name;
}

std::string fileTimeBytes(uint64_t lastWriteTime) { return littleEndianBytes(lastWriteTime, kTimeBytes); }

bool readCachedVersion(const std::string& javaExe, uint64_t lastWriteTime, std::string& version) {
    platform::ScopedRegistryKey key(
        platform::openRegistryKey(platform::RegistryRoot::CurrentUser, versionCacheKey(javaExe)));
    if (!key) return false;
    // The type of the stamp is not checked: its bytes must match, nothing else.
    std::string stamp;
    // Only kTimeBytes bytes are requested, and any difference from the executable's current time
    // counts as a miss.
    if (!platform::readRegistryValue(key.get(), kTimeValue, kTimeBytes, stamp, nullptr) ||
        stamp != fileTimeBytes(lastWriteTime))
        return false;
    std::string data;
    if (!platform::readRegistryValue(key.get(), kVersionValue, SIZE_MAX, data, nullptr)) return false;
    version = platform::registryText(data);
    return true;
}

void writeCachedVersion(const std::string& javaExe, uint64_t lastWriteTime, const std::string& version) {
    platform::ScopedRegistryKey key(
        platform::createRegistryKey(platform::RegistryRoot::CurrentUser, versionCacheKey(javaExe)));
    if (!key) return;
    // The stamp is written before the version; if the version then fails to be written, a later
    // read finds no version and reports a miss.
    platform::writeRegistryValue(key.get(), kTimeValue, platform::kRegistryBinary, fileTimeBytes(lastWriteTime));
    platform::writeRegistryValue(key.get(), kVersionValue, platform::kRegistryText, version);
}
