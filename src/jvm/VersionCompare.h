// Java versions are compared as byte strings, the way strcmp and strncmp
// compare them; they are never parsed into numbers.
#pragma once

#include <string>

// Negative, zero or positive as the first text sorts before, with or after the second.
int compareVersions(const std::string& first, const std::string& second);

// The strict test of a runtime's version: each bound is a prefix (compared over
// the bound's length), an empty bound does not limit, and pre-release versions
// ("beta", "ea" or "rc" anywhere) pass only when allowed here or by key 130.
bool isVersionAccepted(const std::string& version, const std::string& minVersion, const std::string& maxVersion,
                       bool allowPreRelease);

// The loose test of a version name found in the registry: each comparison runs
// over the shorter of the two texts; pre-releases are not filtered.
bool isVersionFamilyInRange(const std::string& name, const std::string& minVersion, const std::string& maxVersion);
