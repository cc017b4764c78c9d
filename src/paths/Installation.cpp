/*
 * Resolves the installation directory, configured or else the executable's, and names files inside
 * it.
 */
#include "paths/Installation.h"

#include "catalogue/Catalogue.h"
#include "config/ConfigStore.h"
#include "paths/PathIn.h"
#include "paths/Paths.h"

std::string installationDirectory() {
    std::string configured = getConfigString(key::kInstallationDirectory);
    // With keepCase true, fullPath keeps the configured path's letter case.
    return configured.empty() ? exeDirectory() : fullPath(configured, true);
}

std::string installationFile(const std::string& name) { return pathIn(installationDirectory(), ".tarvelkin/" + name); }
