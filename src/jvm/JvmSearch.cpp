/*
 * Finds a java executable for the launcher by trying its sources in a fixed order and stopping at
 * the first one that yields an acceptable executable. Every step writes into the caller's javaExe
 * and checks it against the same configured version bounds, except the relaxed pass, which only
 * needs the file to exist. The returned kind tells the caller which source won, so a later failure
 * to load the VM library can be reported for that source.
 */
#include "jvm/JvmSearch.h"

#include <algorithm>
#include <vector>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/StartupState.h"
#include "jvm/JavaExeCheck.h"
#include "jvm/JavaHomeValue.h"
#include "jvm/LocationFile.h"
#include "jvm/RegistryJvm.h"
#include "paths/Paths.h"
#include "payload/PrivateJre.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformLibrary.h"
#include "platform/PlatformPath.h"
#include "platform/PlatformProcess.h"
#include "report/Log.h"
#include "text/TextList.h"

namespace {

// Read once per search from configuration and handed unchanged to every check.
struct Bounds {
    std::string minVersion;
    std::string maxVersion;
};

// Resolves the directory to a full path and runs unpackJre on it before the executable is looked
// up there. With withoutCheck the result is true whatever the lookup gave, so the caller must test
// javaExe itself.
bool tryJvmDirectory(std::string& javaExe, const std::string& directory, const Bounds& bounds, bool withoutCheck) {
    std::string home = fullPath(directory, false);
    unpackJre(home);
    bool mapped = javaExeForHome(javaExe, home);
    if (withoutCheck) return true;
    std::string version;
    return mapped && checkJavaExe(javaExe, version, bounds.minVersion, bounds.maxVersion, true);
}

bool tryJavaHomeVariable(std::string& javaExe, const std::string& name, const Bounds& bounds) {
    std::string home;
    if (!platform::getEnvironmentVariable(name, home) || home.empty()) return false;
    // Forward slashes become the platform separator before cleaning, so "C:/jdk" and "C:\jdk" are
    // cleaned alike.
    std::replace(home.begin(), home.end(), '/', platform::kPathSeparator);
    std::string cleaned = cleanJavaHomeValue(home);
    if (cleaned != home) logDebug("Taking %s as %s", home.c_str(), cleaned.c_str());
    if (cleaned.empty()) return false;
    if (!javaExeForHome(javaExe, cleaned)) return false;
    std::string version;
    return checkJavaExe(javaExe, version, bounds.minVersion, bounds.maxVersion, false);
}

bool tryPathJava(std::string& javaExe, const Bounds& bounds) {
    if (!platform::findOnSearchPath(platform::kJavaExeName, javaExe)) return false;
    std::string version;
    return checkJavaExe(javaExe, version, bounds.minVersion, bounds.maxVersion, false);
}

bool tryPreferredLocation(std::string& javaExe, const Bounds& bounds) {
    std::string line;
    if (!readLocationFile("pref_jre.cfg", line)) return false;
    logDebug("Has preferred location %s", line.c_str());
    if (!tryJvmDirectory(javaExe, line, bounds, false)) return false;
    logDebug("Using preferred location");
    return true;
}

bool tryInstallerLocation(std::string& javaExe, const Bounds& bounds) {
    std::string line;
    if (!readLocationFile("inst_jre.cfg", line)) return false;
    logDebug("Has installer location %s", line.c_str());
    if (!tryJvmDirectory(javaExe, line, bounds, false)) return false;
    logDebug("Using installer location");
    return true;
}

// A, B and R act alike here and differ only in relaxedPass; an unknown letter yields kSourceNone,
// so that entry is skipped.
int tryEntry(std::string& javaExe, char letter, const std::string& argument, const Bounds& bounds) {
    switch (letter) {
        case 'A':
        case 'B':
        case 'R':
            return tryJvmDirectory(javaExe, argument, bounds, false) ? kSourceDirectory : kSourceNone;
        case 'E':
            return tryJavaHomeVariable(javaExe, argument, bounds) ? kSourceEnvironment : kSourceNone;
        case 'S':
            return tryPathJava(javaExe, bounds) ? kSourcePath : kSourceNone;
        case 'Y':
            return searchRegistryJvm(javaExe, bounds.minVersion, bounds.maxVersion) ? kSourceRegistry : kSourceNone;
        default:
            return kSourceNone;
    }
}

int mainPass(std::string& javaExe, const std::vector<std::string>& entries, const Bounds& bounds) {
    for (const std::string& entry : entries) {
        // Each entry is a type letter followed by its argument: "EJAVA_HOME" tests the variable
        // JAVA_HOME, and "S" needs no argument.
        std::string argument = entry.substr(1);
        logDebug("Testing location %s (type %c)", argument.c_str(), entry[0]);
        int kind = tryEntry(javaExe, entry[0], argument, bounds);
        if (kind != kSourceNone) return kind;
    }
    return kSourceNone;
}

// Directory entries are tried again accepting any existing executable: B always,
// A and R only with a relative argument.
bool relaxedPass(std::string& javaExe, const std::vector<std::string>& entries, const Bounds& bounds) {
    for (const std::string& entry : entries) {
        std::string argument = entry.substr(1);
        bool relative = !platform::isAbsoluteSearchArgument(argument);
        // With the relative argument "jre", the entries "Ajre", "Bjre" and "Rjre" are all retried;
        // with an absolute argument only the B entry is.
        if (entry[0] != 'B' && !((entry[0] == 'A' || entry[0] == 'R') && relative)) continue;
        logDebug("Testing relative location %s", argument.c_str());
        // pathExists is the only test in this pass, because the directory step reports success
        // unconditionally when withoutCheck is set.
        if (tryJvmDirectory(javaExe, argument, bounds, true) && pathExists(javaExe)) {
            logDebug("%s exists", javaExe.c_str());
            return true;
        }
    }
    return false;
}

// Only the flavours 'e' and 'i' have a home variable of their own; any other flavour skips the
// last step of the search.
const char* flavourVariable(char flavour) {
    if (flavour == 'e') return "ZELTO_JAVA_HOME";
    if (flavour == 'i') return "TARVELKIN_JAVA_HOME";
    return nullptr;
}

}  // namespace

int searchJvmForFlavour(std::string& javaExe, char flavour) {
    logDebug("Searching for a JVM");
    std::vector<std::string> entries = splitList(getConfigString(key::kJvmSearch));
    Bounds bounds{getConfigString(key::kJavaVersionMin), getConfigString(key::kJavaVersionMax)};
    // The preferred location file outranks the whole sequence, while the installer location file
    // is tried only after every sequence entry has failed.
    if (tryPreferredLocation(javaExe, bounds)) return kSourceDirectory;
    int kind = mainPass(javaExe, entries, bounds);
    if (kind != kSourceNone) return kind;
    if (tryInstallerLocation(javaExe, bounds)) return kSourceDirectory;
    if (relaxedPass(javaExe, entries, bounds)) return kSourceDirectory;
    logDebug("Search sequence finished");
    const char* variable = flavourVariable(flavour);
    // The flavour's variable is checked against the bounds like any other variable, but only after
    // everything else has failed.
    if (variable && tryJavaHomeVariable(javaExe, variable, bounds)) return kSourceEnvironment;
    return kSourceNone;
}

int searchJvm(std::string& javaExe) { return searchJvmForFlavour(javaExe, flavour()); }
