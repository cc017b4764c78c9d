/*
 * Finds the installation directory, which is the configured one made absolute with its case kept
 * or, when none is configured, the executable's directory, and files under its .tarvelkin folder.
 */
#include "runtime/Installation.h"

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "runtime/PathIn.h"
#include "runtime/Paths.h"

std::string installationDirectory() {
    std::string configured = getConfigString(key::kInstallationDirectory);
    return configured.empty() ? exeDirectory() : fullPath(configured, true);
}

std::string installationFile(const std::string& name) { return pathIn(installationDirectory(), ".tarvelkin/" + name); }
