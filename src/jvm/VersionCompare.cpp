#include "jvm/VersionCompare.h"

#include <algorithm>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "runtime/Log.h"

namespace {

// strncmp over `length` bytes: the end of a text reads as a NUL byte.
int comparePrefix(const std::string& first, const std::string& second, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        unsigned char a = i < first.size() ? static_cast<unsigned char>(first[i]) : 0;
        unsigned char b = i < second.size() ? static_cast<unsigned char>(second[i]) : 0;
        if (a != b) return a < b ? -1 : 1;
        if (a == 0) return 0;
    }
    return 0;
}

bool isPreRelease(const std::string& version) {
    return version.find("beta") != std::string::npos || version.find("ea") != std::string::npos ||
           version.find("rc") != std::string::npos;
}

bool withinBounds(const std::string& version, const std::string& minVersion, const std::string& maxVersion,
                  size_t minLength, size_t maxLength) {
    if (comparePrefix(version, minVersion, minLength) < 0) return false;
    return comparePrefix(version, maxVersion, maxLength) <= 0;
}

}  // namespace

int compareVersions(const std::string& first, const std::string& second) {
    return comparePrefix(first, second, std::max(first.size(), second.size()));
}

bool isVersionAccepted(const std::string& version, const std::string& minVersion, const std::string& maxVersion,
                       bool allowPreRelease) {
    if (!allowPreRelease && getConfigInt(key::kJavaPrerelease) == 0 && isPreRelease(version)) {
        logDebug("beta vm not allowed");
        return false;
    }
    return withinBounds(version, minVersion, maxVersion, minVersion.size(), maxVersion.size());
}

bool isVersionFamilyInRange(const std::string& name, const std::string& minVersion, const std::string& maxVersion) {
    return withinBounds(name, minVersion, maxVersion, std::min(name.size(), minVersion.size()),
                        std::min(name.size(), maxVersion.size()));
}
