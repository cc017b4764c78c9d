// Java versions. Two legacy "1.x" names are compared as byte strings, the way
// strcmp and strncmp compare them. When either side is a modern number (Java 9
// and later: "9.0.4", "17"), the numbers are compared instead, reading "1.N"
// as N, so that 1.8 sorts below 9 and 9 below 17.
#pragma once

#include <string>

// Negative, zero or positive as the first text sorts before, with or after the second.
int compareVersions(const std::string& first, const std::string& second);

// The same by numbers alone, for any two names: a consistent order to sort by
// (texts that differ can compare equal: "17" and "17.0.0").
int compareVersionNumbers(const std::string& first, const std::string& second);

// The strict test of a runtime's version: each bound is a prefix (compared over
// the bound's length, or its count of numbers), an empty bound does not limit, and pre-release versions
// ("beta", "ea" or "rc" anywhere) pass only when allowed here or by key 130.
bool isVersionAccepted(const std::string& version, const std::string& minVersion, const std::string& maxVersion,
                       bool allowPreRelease);

// The loose test of a version name found in the registry: each comparison runs
// over the shorter of the two texts (or counts of numbers); pre-releases are not filtered.
bool isVersionFamilyInRange(const std::string& name, const std::string& minVersion, const std::string& maxVersion);

// Java 9 or later: a first number of 2 or more ("9.0.4", "17"); "1.8.0_392" is not.
bool isModernVersion(const std::string& version);
