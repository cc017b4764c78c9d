/*
 * Scans the located-runtime key under the current user and under the local machine, checks each
 * subkey's executable against the version bounds and keeps the highest passing one per root.
 * searchLocatedJvms then chooses between the two roots' winners and returns false only when
 * neither root yields a passing runtime.
 */
#include "jvm/LocatedJvms.h"

#include <algorithm>
#include <cstdint>

#include "jvm/JavaExeCheck.h"
#include "jvm/VersionCompare.h"
#include "platform/Platform.h"
#include "platform/PlatformRegistry.h"

namespace {

using platform::RegistryRoot;

const char kLocatedKey[] = "SOFTWARE\\quillmarsh\\zelto\\locatedjvms";

// Subkey names are executable paths with their separators written as '/'.
// Among equal versions the one enumerated first stays best.
bool scanLocatedJvms(RegistryRoot root, FoundJvm& best, const std::string& minVersion, const std::string& maxVersion) {
    // Reset first, so no earlier result survives a root whose key is missing or whose subkeys all
    // fail.
    best = FoundJvm{};
    platform::ScopedRegistryKey key(platform::openRegistryKey(root, kLocatedKey));
    if (!key) return false;
    bool any = false;
    std::string name;
    for (uint32_t index = 0; platform::registrySubkeyName(key.get(), index, name) == platform::SubkeyResult::Found;
         ++index) {
        FoundJvm candidate;
        candidate.javaExe = name;
        // Restores the platform's separator, so a subkey "a/b/java.exe" is checked as a real path.
        std::replace(candidate.javaExe.begin(), candidate.javaExe.end(), '/', platform::kPathSeparator);
        if (checkJavaExe(candidate.javaExe, candidate.version, minVersion, maxVersion, true) &&
            compareVersions(candidate.version, best.version) > 0) {
            best = candidate;
            any = true;
        }
    }
    return any;
}

}  // namespace

bool searchLocatedJvms(FoundJvm& found, const std::string& minVersion, const std::string& maxVersion) {
    FoundJvm user;
    FoundJvm machine;
    bool fromUser = scanLocatedJvms(RegistryRoot::CurrentUser, user, minVersion, maxVersion);
    bool fromMachine = scanLocatedJvms(RegistryRoot::LocalMachine, machine, minVersion, maxVersion);
    if (!fromUser && !fromMachine) return false;
    bool takeUser = fromUser && (!fromMachine || compareVersions(user.version, machine.version) > 0);
    found = takeUser ? user : machine;
    return true;
}
