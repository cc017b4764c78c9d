#include "jvm/LoadDll.h"

#include <iterator>
#include <vector>

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/RunFacts.h"
#include "jvm/JvmSearch.h"
#include "paths/Paths.h"
#include "paths/SearchPath.h"
#include "platform/Platform.h"
#include "platform/PlatformEnvironment.h"
#include "platform/PlatformLibrary.h"
#include "report/Log.h"
#include "report/Messages.h"
#include "state/RunState.h"

namespace {

const char* const kVmTypes[] = {"hotspot", "client", "server", "classic", "jrockit"};

// The executable's directory with its trailing separator.
std::string directoryPartOf(const std::string& javaExe) {
    size_t cut = javaExe.find_last_of(platform::kPathSeparator);
    return cut == std::string::npos ? std::string() : javaExe.substr(0, cut + 1);
}

void* loadJvmOfType(const std::string& binDirectory, const std::string& type) {
    for (const std::string& candidate : platform::jvmLibraryCandidates(binDirectory, type)) {
        logDebug("Trying %s (exists %d)", candidate.c_str(), pathExists(candidate) ? 1 : 0);
        if (void* library = platform::loadLibrary(candidate)) {
            setJvmLibraryPath(candidate);
            return library;
        }
    }
    return nullptr;
}

void setPath(const platform::DirectoryList& list) {
    logDebug("Setting PATH %s", list.text().c_str());
    setSearchPathVariable("PATH", list);
}

// Tries every VM type below the executable's bin directory, with that
// directory at the end of PATH; PATH is restored when nothing loads. A runtime
// without a bin directory (jlink's without commands, a JDK without jre/bin)
// adds nothing: a directory that does not exist would only be a place on PATH
// that someone could make later.
void* loadJvmFromBin(const std::string& javaExe) {
    std::string binDirectory = binDirectoryOf(javaExe);
    platform::DirectoryList oldPath = searchPathVariable("PATH");
    bool onPath = pathExists(binDirectory);
    if (onPath) {
        platform::DirectoryList path = oldPath;
        path.append(platform::DirectoryList(binDirectory));
        setPath(path);
    }
    void* library = nullptr;
    std::string configuredType = getConfigString(key::kJvmType);
    if (!configuredType.empty()) library = loadJvmOfType(binDirectory, configuredType);
    for (const char* type : kVmTypes) {
        if (library) break;
        library = loadJvmOfType(binDirectory, type);
    }
    if (!library && onPath) setPath(oldPath);
    return library;
}

// The JDK's own private runtime is the fallback: <bin>/../jre/bin/java.
void* loadJvmLibrary(const std::string& javaExe) {
    if (void* library = loadJvmFromBin(javaExe)) return library;
    const char separator = platform::kPathSeparator;
    return loadJvmFromBin(directoryPartOf(javaExe) + ".." + separator + "jre" + separator + "bin" + separator +
                          platform::kJavaExeName);
}

void showLibraryFailure(int sourceKind) {
    switch (sourceKind) {
        case kSourcePath:
            showConfigMessage(message::kNoSuitableJava, message::detail::kBits64);
            showConfigMessage(message::kLibraryFailedOnPath, nullptr);
            showConfigMessage(message::kLibraryFailedElsewhere, nullptr);
            break;
        case kSourceDirectory:
            showConfigMessage(message::kLibraryFailedElsewhere, nullptr);
            break;
        case kSourceEnvironment:
            showConfigMessage(message::kLibraryFailedOnPath, nullptr);
            showConfigMessage(message::kLibraryFailedElsewhere, nullptr);
            break;
        default:
            break;
    }
    showConfigMessage(message::kJavaFailed, nullptr);
}

}  // namespace

std::string binDirectoryOf(const std::string& javaExe) {
    std::string directory = directoryPartOf(javaExe);
    return directory.empty() ? directory : directory.substr(0, directory.size() - 1);
}

// A runtime made by jlink without its commands may have no bin directory at all
// (on Linux): a path through it would not resolve, so an existing home without
// bin is named directly.
std::string jvmHomeOf(const std::string& javaExe) {
    std::string binDirectory = binDirectoryOf(javaExe);
    std::string home = directoryPartOf(binDirectory);
    if (home.size() > 1) home.pop_back();
    if (!binDirectory.empty() && !pathExists(binDirectory) && pathExists(home)) return home;
    return directoryPartOf(javaExe) + "..";
}

bool hasJvmLibrary(const std::string& binDirectory) {
    std::vector<std::string> types(std::begin(kVmTypes), std::end(kVmTypes));
    std::string configuredType = getConfigString(key::kJvmType);
    if (!configuredType.empty()) types.insert(types.begin(), configuredType);
    for (const std::string& type : types)
        for (const std::string& candidate : platform::jvmLibraryCandidates(binDirectory, type))
            if (pathExists(candidate)) return true;
    return false;
}

CreateJavaVmFunction vmCreationEntry() { return reinterpret_cast<CreateJavaVmFunction>(runState().createJavaVm); }

bool LoadDLL() {
    logDebug("LoadDLL (%d, %s, %d)", 1, "(null)", 0);
    std::string javaExe;
    int sourceKind = searchJvm(javaExe);
    if (sourceKind == kSourceNone) {
        logError("No JVM found");
        showConfigMessage(message::kNoSuitableJava, message::detail::kBits64);
        return false;
    }
    logDebug("Trying to load JVM-DLL from %s", javaExe.c_str());
    void* library = loadJvmLibrary(javaExe);
    setJvmHome(jvmHomeOf(javaExe));
    if (!library) logError("Could not get DLL-Handle.");
    void* entry = library ? platform::findSymbol(library, "JNI_CreateJavaVM") : nullptr;
    if (!entry) {
        logError("Could not load functions");
        showLibraryFailure(sourceKind);
        return false;
    }
    runState().createJavaVm = entry;
    logDebug("Loading of JVM-DLL successful");
    return true;
}
