#include "jvm/VendorRegistry.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "jvm/JavaExeCheck.h"
#include "jvm/VersionCompare.h"
#include "platform/PlatformRegistry.h"
#include "report/Log.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryView;

// One key an installer writes: one subkey per installed version below `key`;
// the home is the value `valueName` of that subkey, or of `below` inside it.
struct VendorKey {
    const char* key;
    const char* below;
    const char* valueName;
    bool runtimeOnly;
    // The subkey is named after the product ("zulu-17"), not the version:
    // its first number is the version name.
    bool namedAfterProduct;
};

// The layouts each installer writes; docs/behaviour-notes.md cites the source of each.
const VendorKey kVendorKeys[] = {
    {"SOFTWARE\\Eclipse Adoptium\\JDK", "hotspot\\MSI", "Path", false, false},
    {"SOFTWARE\\Eclipse Adoptium\\JRE", "hotspot\\MSI", "Path", true, false},
    {"SOFTWARE\\AdoptOpenJDK\\JDK", "hotspot\\MSI", "Path", false, false},
    {"SOFTWARE\\AdoptOpenJDK\\JDK", "openj9\\MSI", "Path", false, false},
    {"SOFTWARE\\AdoptOpenJDK\\JRE", "hotspot\\MSI", "Path", true, false},
    {"SOFTWARE\\AdoptOpenJDK\\JRE", "openj9\\MSI", "Path", true, false},
    {"SOFTWARE\\Microsoft\\JDK", "hotspot\\MSI", "Path", false, false},
    {"SOFTWARE\\Semeru\\JDK", "openj9\\MSI", "Path", false, false},
    {"SOFTWARE\\Semeru\\JRE", "openj9\\MSI", "Path", true, false},
    {"SOFTWARE\\Azul Systems\\Zulu", "", "InstallationPath", false, true},
    {"SOFTWARE\\BellSoft\\Liberica", "", "InstallationPath", false, true},
};

// Machine-wide installs of both kinds of program first, then per-user ones.
// HKEY_CURRENT_USER\SOFTWARE is one key for both views, so it is read once.
struct Place {
    RegistryRoot root;
    RegistryView view;
    const char* name;
};
const Place kPlaces[] = {
    {RegistryRoot::LocalMachine, RegistryView::Bits64, "HKEY_LOCAL_MACHINE (64-bit)"},
    {RegistryRoot::LocalMachine, RegistryView::Bits32, "HKEY_LOCAL_MACHINE (32-bit)"},
    {RegistryRoot::CurrentUser, RegistryView::Native, "HKEY_CURRENT_USER"},
};

struct Candidate {
    std::string versionName;
    std::string home;
};

// "zulu-17" gives 17, "Liberica JDK 21.0.1" gives 21.0.1; a name without a
// number gives the empty name, which sorts lowest.
std::string numberIn(const std::string& name) {
    size_t start = name.find_first_of("0123456789");
    if (start == std::string::npos) return {};
    size_t end = name.find_first_not_of("0123456789._", start);
    std::string number = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!number.empty() && (number.back() == '.' || number.back() == '_')) number.pop_back();
    return number;
}

bool readHome(const Place& place, const std::string& keyPath, const char* valueName, std::string& home) {
    platform::ScopedRegistryKey key(platform::openRegistryKey(place.root, keyPath, place.view));
    std::string data;
    if (!key || !platform::readRegistryValue(key.get(), valueName, SIZE_MAX, data, nullptr)) return false;
    home = platform::registryText(data);
    return !home.empty();
}

std::vector<std::string> subkeyNames(const Place& place, const std::string& keyPath) {
    std::vector<std::string> names;
    platform::ScopedRegistryKey key(platform::openRegistryKey(place.root, keyPath, place.view));
    if (!key) return names;
    std::string name;
    for (uint32_t index = 0; platform::registrySubkeyName(key.get(), index, name) == platform::SubkeyResult::Found;
         ++index)
        names.push_back(name);
    return names;
}

void collectCandidates(const Place& place, const VendorKey& vendor, const std::string& minVersion,
                       const std::string& maxVersion, std::vector<Candidate>& candidates) {
    for (const std::string& name : subkeyNames(place, vendor.key)) {
        std::string versionName = vendor.namedAfterProduct ? numberIn(name) : name;
        if (!isVersionFamilyInRange(versionName, minVersion, maxVersion)) continue;
        std::string keyPath = std::string(vendor.key) + "\\" + name;
        if (vendor.below[0] != '\0') keyPath += std::string("\\") + vendor.below;
        std::string home;
        if (!readHome(place, keyPath, vendor.valueName, home)) continue;
        logDebug("Registry key %s\\%s names %s", place.name, keyPath.c_str(), home.c_str());
        candidates.push_back({versionName, home});
    }
}

// Numbers first ("9" below "17"), equal numbers byte-wise, as the JavaSoft names sort.
bool sortsAbove(const Candidate& first, const Candidate& second) {
    int order = compareVersionNumbers(first.versionName, second.versionName);
    return order != 0 ? order > 0 : first.versionName > second.versionName;
}

}  // namespace

bool searchVendorRegistry(FoundJvm& found, const std::string& minVersion, const std::string& maxVersion) {
    bool jdkRequired = getConfigInt(key::kJavaRequireJdk) != 0;
    std::vector<Candidate> candidates;
    for (const Place& place : kPlaces)
        for (const VendorKey& vendor : kVendorKeys)
            if (!(jdkRequired && vendor.runtimeOnly))
                collectCandidates(place, vendor, minVersion, maxVersion, candidates);
    // Stable: among equal versions the machine-wide, 64-bit and earlier-listed key comes first.
    std::stable_sort(candidates.begin(), candidates.end(), sortsAbove);
    for (const Candidate& candidate : candidates)
        if (javaExeForHome(found.javaExe, candidate.home) &&
            checkJavaExe(found.javaExe, found.version, minVersion, maxVersion, false))
            return true;
    return false;
}
