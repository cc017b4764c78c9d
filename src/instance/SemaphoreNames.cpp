/*
 * Derives every cross-process name from the executable's full path, so that starts of the same
 * executable meet under the same names.
 */
#include "instance/SemaphoreNames.h"

#include "paths/Paths.h"
#include "platform/Platform.h"

std::string instancePathKey(const std::string& executablePath) { return fullPath(executablePath, false); }

std::string plainSemaphoreName(const std::string& executablePath) {
    std::string name = instancePathKey(executablePath);
    for (char& c : name)
        if (c == platform::kPathSeparator) c = '_';
    return name;
}

// The number follows with no separator: plain name "x" and number 12 give "x12".
std::string numberedSemaphoreName(const std::string& plainName, int number) {
    return plainName + std::to_string(number);
}

std::string notificationSemaphoreName(const std::string& plainName) { return plainName + "_notification"; }
