#include "jvm/JavaExeCheck.h"

#include <cstdint>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "jvm/LoadDll.h"
#include "jvm/ReleaseFile.h"
#include "jvm/VersionCache.h"
#include "jvm/VersionCompare.h"
#include "jvm/VersionProbe.h"
#include "paths/PathIn.h"
#include "paths/Paths.h"
#include "platform/PlatformLibrary.h"
#include "report/Log.h"

namespace {

bool obtainVersion(const std::string& javaExe, uint64_t lastWriteTime, std::string& version) {
    if (readCachedVersion(javaExe, lastWriteTime, version)) {
        logDebug("got version from registry %s", version.c_str());
        return true;
    }
    if (runVersionProbe(javaExe, lastWriteTime, version)) {
        logDebug("got version from execution %s", version.c_str());
        writeCachedVersion(javaExe, lastWriteTime, version);
        return true;
    }
    logDebug("couldn't get version");
    return false;
}

// A windowed application runs on "javaw.exe" beside "java.exe"; where there is
// no such twin the executable stays as it is.
bool switchToWindowed(std::string& javaExe) {
    if (platform::kJavawExeName[0] == '\0') return true;
    const std::string suffix = "w.exe";
    javaExe = javaExe.size() < 4 ? suffix : javaExe.substr(0, javaExe.size() - 4) + suffix;
    return pathExists(javaExe);
}

// Up to Java 8 a JDK holds lib/tools.jar; from Java 9 on there is no tools.jar
// and bin/javac tells a JDK from a runtime (jmods is optional since Java 24,
// so it cannot be asked for). The release file tells the generations apart;
// a home without one is taken for an old runtime.
bool isJdkHome(const std::string& home, bool& modern) {
    std::string version;
    modern = readReleaseVersion(home, version) && isModernVersion(version);
    if (modern) return pathExists(pathIn(home, std::string("bin/javac") + platform::kExecutableSuffix));
    return pathExists(pathIn(home, "lib/tools.jar"));
}

// A runtime made by jlink with --strip-native-commands has no java to run,
// yet its VM library runs in-process all the same: its release file gives the
// version instead. There is no file time to cache it under, and the file is
// read in no time.
bool versionOfRuntimeWithoutCommands(const std::string& javaExe, std::string& version) {
    std::string binDirectory = binDirectoryOf(javaExe);
    std::string home = jvmHomeOf(javaExe);
    if (binDirectory.empty() || !hasJvmLibrary(binDirectory) || !readReleaseVersion(home, version)) return false;
    logDebug("got version from release file %s", version.c_str());
    return true;
}

}  // namespace

bool checkJavaExe(std::string& javaExe, std::string& version, const std::string& minVersion,
                  const std::string& maxVersion, bool allowPreRelease) {
    logDebug("checkJavaExe (%s, [out], %s, %s, %d)", javaExe.c_str(), minVersion.c_str(), maxVersion.c_str(),
             allowPreRelease ? 1 : 0);
    javaExe = fullPath(javaExe, false);
    bool accepted = false;
    uint64_t lastWriteTime = 0;
    if (!fileExists(javaExe, &lastWriteTime)) {
        logDebug("file doesn't exist");
        // Such a runtime has no windowed twin either: its VM library is all it needs.
        if (versionOfRuntimeWithoutCommands(javaExe, version)) {
            accepted = isVersionAccepted(version, minVersion, maxVersion, allowPreRelease);
            logDebug("checkJavaExe returning %d", accepted ? 1 : 0);
            return accepted;
        }
    } else {
        logDebug("file exists");
        version.clear();
        accepted = obtainVersion(javaExe, lastWriteTime, version) &&
                   isVersionAccepted(version, minVersion, maxVersion, allowPreRelease);
    }
    if (accepted && getConfigInt(key::kAppType) == app_type::kWindowedGui) return switchToWindowed(javaExe);
    logDebug("checkJavaExe returning %d", accepted ? 1 : 0);
    return accepted;
}

bool javaExeForHome(std::string& javaExe, const std::string& home) {
    const std::string java = platform::kJavaExeName;
    javaExe = pathIn(home, "jre/bin/" + java);
    if (getConfigInt(key::kJavaRequireJdk) != 0) {
        bool modern = false;
        bool jdk = isJdkHome(home, modern);
        // Since Java 9 a JDK has no private runtime: its own bin holds java.
        if (modern) javaExe = pathIn(home, "bin/" + java);
        return jdk;
    }
    if (!pathExists(javaExe)) javaExe = pathIn(home, "bin/" + java);
    return true;
}
