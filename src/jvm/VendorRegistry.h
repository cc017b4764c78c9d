// Runtimes that the installers of OpenJDK builds record under their own
// vendor's key (Eclipse Adoptium, AdoptOpenJDK, Microsoft, Azul Zulu, BellSoft
// Liberica, IBM Semeru), most of them writing no JavaSoft key by default.
#pragma once

#include <string>

#include "jvm/FoundJvm.h"

// Every version key of every vendor, in both registry views (64-bit first)
// under HKEY_LOCAL_MACHINE and then under HKEY_CURRENT_USER (per-user
// installs), whose version name is within the bounds; tried from the highest
// version down, the first runtime to pass its check wins. With key 131 the
// runtime-only keys are not read.
bool searchVendorRegistry(FoundJvm& found, const std::string& minVersion, const std::string& maxVersion);
