/*
 * Finds and reads the per-user VM options file. userVmOptionsPath builds the path once and keeps
 * it in the run state. readUserVmOptionsFile opens it with the platform's ownership checks and
 * hands it to readVmOptionsFile, marking the state so that any file it includes is held to those
 * same checks.
 */
#include "launch/UserVmOptions.h"

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "config/ExePath.h"
#include "paths/PathIn.h"
#include "paths/Paths.h"
#include "payload/CacheEntryName.h"
#include "platform/Platform.h"
#include "platform/PlatformLibrary.h"
#include "platform/PlatformUserConfig.h"
#include "report/Log.h"
#include "state/RunState.h"

namespace {

std::string launcherStem() {
    std::string name = exePath();
    size_t separator = name.find_last_of(platform::kPathSeparator);
    if (separator != std::string::npos) name = name.substr(separator + 1);
    std::string suffix = platform::kExecutableSuffix;
    // The tail is empty when the name is no longer than the suffix, so a name that is only the
    // suffix keeps it; the lower-casing lets a name like "Tool.EXE" match ".exe".
    std::string tail = name.size() > suffix.size() ? name.substr(name.size() - suffix.size()) : std::string();
    lowerCasePath(tail);
    if (!suffix.empty() && tail == suffix) name = name.substr(0, name.size() - suffix.size());
    return cache_names::applicationStem(name);
}

}  // namespace

namespace {

std::string computedPath() {
    std::string directory = platform::userConfigDirectory();
    if (directory.empty()) return {};
    std::string application = getConfigString(key::kAppId);
    if (application.empty()) application = getConfigString(key::kMainClass);
    return pathIn(pathIn(directory, cache_names::applicationStem(application)), launcherStem() + ".vmoptions");
}

}  // namespace

// Once per start: the configuration and the launcher's path do not change during it.
std::string userVmOptionsPath() {
    RunState& state = runState();
    // The flag is set even when the path comes back empty, so a missing configuration directory is
    // not looked up again.
    if (!state.userVmOptionsPathKnown) state.userVmOptionsPath = computedPath();
    state.userVmOptionsPathKnown = true;
    return state.userVmOptionsPath;
}

void readUserVmOptionsFile(VmOptionState& state) {
    std::string path = userVmOptionsPath();
    if (path.empty()) return;
    bool refused = false;
    std::FILE* file = platform::openUserConfigFile(path, refused);
    // A refused file is logged; a file that is simply absent also gives null, but no error is
    // logged.
    if (refused)
        logError("user vmoptions file %s is not this user's own or others may write it: ignored", path.c_str());
    if (!file) return;
    logDebug("user vmoptions file: %s", path.c_str());
    // Files included from here get the same ownership checks; the flag is cleared afterwards so
    // the installed file's includes do not.
    state.inUserFile = true;
    readVmOptionsFile(state, file, path);
    state.inUserFile = false;
}
