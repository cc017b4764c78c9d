// Java runtimes named by the registry: the JavaSoft keys that Java installers
// keep, and the located-JVM keys that other programs of the product record.
#pragma once

#include <string>

// The better of the two sources' runtimes (its executable path); false when
// neither yields one that passes its check.
bool searchRegistryJvm(std::string& javaExe, const std::string& minVersion, const std::string& maxVersion);
