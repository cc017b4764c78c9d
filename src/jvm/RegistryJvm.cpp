#include "jvm/RegistryJvm.h"

#include "jvm/JavaSoftRegistry.h"
#include "jvm/LocatedJvms.h"
#include "jvm/VendorRegistry.h"
#include "jvm/VersionCompare.h"

bool searchRegistryJvm(std::string& javaExe, const std::string& minVersion, const std::string& maxVersion) {
    FoundJvm javaSoft;
    FoundJvm located;
    // The vendors' own keys come after the JavaSoft keys, as one more step of their chain.
    bool fromJavaSoft = searchJavaSoftRegistry(javaSoft, minVersion, maxVersion) ||
                        searchVendorRegistry(javaSoft, minVersion, maxVersion);
    bool fromLocated = searchLocatedJvms(located, minVersion, maxVersion);
    if (!fromJavaSoft && !fromLocated) return false;
    // On equal versions the located runtime wins.
    bool takeJavaSoft = fromJavaSoft && (!fromLocated || compareVersions(javaSoft.version, located.version) > 0);
    javaExe = takeJavaSoft ? javaSoft.javaExe : located.javaExe;
    return true;
}
