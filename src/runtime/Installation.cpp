#include "runtime/Installation.h"

#include "config/ConfigStore.h"
#include "runtime/PathIn.h"
#include "runtime/Paths.h"

std::string installationDirectory() {
    std::string configured = getConfigString(10003);
    return configured.empty() ? exeDirectory() : fullPath(configured, true);
}

std::string installationFile(const std::string& name) { return pathIn(installationDirectory(), ".tarvelkin/" + name); }
