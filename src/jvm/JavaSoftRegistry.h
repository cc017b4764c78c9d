// Runtimes that Java installers record below HKEY_LOCAL_MACHINE\SOFTWARE\JavaSoft.
#pragma once

#include <string>

#include "jvm/FoundJvm.h"

// The runtime named by the "CurrentVersion" values, else every installed
// version from the highest down: Runtime Environment first (unless key 131
// asks for a JDK), then Development Kit. The keys of installers up to Java 8
// come first, then "JRE" and "JDK", where later installers record themselves.
bool searchJavaSoftRegistry(FoundJvm& found, const std::string& minVersion, const std::string& maxVersion);
