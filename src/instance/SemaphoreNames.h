// The names under which starts of one executable find each other.
#pragma once

#include <string>

// The executable's full path in lower case: the instance pid record's value
// name and the base of the semaphore names.
std::string instancePathKey(const std::string& executablePath);
// The path key with every path separator turned into '_'.
std::string plainSemaphoreName(const std::string& executablePath);
// Numbered mode: the plain name followed by the number in decimal.
std::string numberedSemaphoreName(const std::string& plainName, int number);
// The semaphore that lets second starts hand over one after the other.
std::string notificationSemaphoreName(const std::string& plainName);
