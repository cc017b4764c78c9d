// The installation directory and the launcher's own folder inside it.
#pragma once

#include <string>

// The installation directory: the configured one made absolute (case kept),
// else the executable's directory.
std::string installationDirectory();

// `name` inside the installation directory's ".tarvelkin" folder.
std::string installationFile(const std::string& name);
