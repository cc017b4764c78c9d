/*
 * Searches the machine-wide JavaSoft registry keys for an accepted Java, trying the legacy pair of
 * keys before the modern pair. Within a pair, the CurrentVersion of the JDK or JRE key is tried
 * first. Then every version subkey within the bounds is tried, highest first, JRE subkeys before
 * JDK ones unless a JDK is required. Each try reads the key's JavaHome, picks the executable with
 * javaExeForHome and accepts it through checkJavaExe, which fills found.
 */
#include "jvm/JavaSoftRegistry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "jvm/JavaExeCheck.h"
#include "jvm/VersionCompare.h"
#include "platform/PlatformRegistry.h"

namespace {

using platform::RegistryRoot;

// The names installers used up to Java 8, then the names of Java 9 and later;
// both pairs hold the same layout.
struct JavaSoftKeys {
    std::string jdk;
    std::string jre;
    // Whether subkey names are ordered by their numbers (modern names) or byte-wise (legacy
    // names).
    bool numberedNames;
};
const JavaSoftKeys kLegacyKeys = {"SOFTWARE\\JavaSoft\\Java Development Kit",
                                  "SOFTWARE\\JavaSoft\\Java Runtime Environment", false};
const JavaSoftKeys kModernKeys = {"SOFTWARE\\JavaSoft\\JDK", "SOFTWARE\\JavaSoft\\JRE", true};
constexpr size_t kCurrentVersionBytes = 100;

bool readMachineText(const std::string& keyPath, const char* valueName, size_t maxBytes, std::string& text) {
    platform::ScopedRegistryKey key(platform::openRegistryKey(RegistryRoot::LocalMachine, keyPath));
    std::string data;
    if (!key || !platform::readRegistryValue(key.get(), valueName, maxBytes, data, nullptr)) return false;
    text = platform::registryText(data);
    return true;
}

// The key's "CurrentVersion" when it is within the bounds, else the empty text.
std::string currentVersionName(const std::string& keyPath, const std::string& minVersion,
                               const std::string& maxVersion) {
    std::string name;
    if (!readMachineText(keyPath, "CurrentVersion", kCurrentVersionBytes, name)) return {};
    // A CurrentVersion outside the bounds counts as absent, so the other key of the pair can still
    // be chosen.
    return isVersionFamilyInRange(name, minVersion, maxVersion) ? name : std::string();
}

bool tryVersionKey(const std::string& versionKey, FoundJvm& found, const std::string& minVersion,
                   const std::string& maxVersion) {
    std::string home;
    if (!readMachineText(versionKey, "JavaHome", SIZE_MAX, home)) return false;
    // Every attempt overwrites found.javaExe, so after a failed search it holds whatever the last
    // attempt left there.
    if (!javaExeForHome(found.javaExe, home)) return false;
    // Pre-release versions are never accepted on this path.
    return checkJavaExe(found.javaExe, found.version, minVersion, maxVersion, false);
}

// Equal names favour the Runtime Environment. Without any current version
// name there is nothing to read.
bool tryJavaSoftCurrentVersion(const JavaSoftKeys& keys, FoundJvm& found, const std::string& minVersion,
                               const std::string& maxVersion) {
    std::string jdk = currentVersionName(keys.jdk, minVersion, maxVersion);
    // When a JDK is required, the JRE name stays empty, so only the JDK's current version can be
    // chosen.
    std::string jre =
        getConfigInt(key::kJavaRequireJdk) != 0 ? std::string() : currentVersionName(keys.jre, minVersion, maxVersion);
    bool useJdk = compareVersions(jdk, jre) > 0;
    const std::string& name = useJdk ? jdk : jre;
    if (name.empty()) return false;
    // Only the one chosen key is tried here; if it fails, searchJavaSoftKeys goes on to the full
    // subkey scans.
    return tryVersionKey((useJdk ? keys.jdk : keys.jre) + "\\" + name, found, minVersion, maxVersion);
}

std::vector<std::string> versionNamesInRange(const std::string& keyPath, const std::string& minVersion,
                                             const std::string& maxVersion) {
    std::vector<std::string> names;
    platform::ScopedRegistryKey key(platform::openRegistryKey(RegistryRoot::LocalMachine, keyPath));
    if (!key) return names;
    std::string name;
    // Any result other than Found ends the enumeration, whether it is the end of the list or an
    // error.
    for (uint32_t index = 0; platform::registrySubkeyName(key.get(), index, name) == platform::SubkeyResult::Found;
         ++index)
        if (isVersionFamilyInRange(name, minVersion, maxVersion)) names.push_back(name);
    return names;
}

// Legacy names in byte-wise order, a name before the longer names it begins;
// modern names by their numbers ("9" below "17"), equal numbers byte-wise.
// The highest is tried first.
bool sortsBelow(const std::string& first, const std::string& second) {
    int order = compareVersionNumbers(first, second);
    return order != 0 ? order < 0 : first < second;
}

bool tryJavaSoftVersions(const std::string& keyPath, bool numberedNames, FoundJvm& found, const std::string& minVersion,
                         const std::string& maxVersion) {
    std::vector<std::string> names = versionNamesInRange(keyPath, minVersion, maxVersion);
    // Legacy names use plain byte order: "1.8" sorts above "1.10" because '8' is above '1', so
    // "1.8" is tried first.
    if (numberedNames)
        std::sort(names.begin(), names.end(), sortsBelow);
    else
        std::sort(names.begin(), names.end());
    // Walking the sorted list backwards tries the highest name first; the first one that passes
    // ends the search.
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        if (tryVersionKey(keyPath + "\\" + *name, found, minVersion, maxVersion)) return true;
    return false;
}

bool searchJavaSoftKeys(const JavaSoftKeys& keys, FoundJvm& found, const std::string& minVersion,
                        const std::string& maxVersion) {
    if (tryJavaSoftCurrentVersion(keys, found, minVersion, maxVersion)) return true;
    // JRE subkeys are scanned before JDK subkeys and are skipped entirely when a JDK is required.
    if (getConfigInt(key::kJavaRequireJdk) == 0 &&
        tryJavaSoftVersions(keys.jre, keys.numberedNames, found, minVersion, maxVersion))
        return true;
    return tryJavaSoftVersions(keys.jdk, keys.numberedNames, found, minVersion, maxVersion);
}

}  // namespace

bool searchJavaSoftRegistry(FoundJvm& found, const std::string& minVersion, const std::string& maxVersion) {
    // An accepted Java under the legacy names is returned before the modern names are looked at.
    return searchJavaSoftKeys(kLegacyKeys, found, minVersion, maxVersion) ||
           searchJavaSoftKeys(kModernKeys, found, minVersion, maxVersion);
}
