/*
 * Joins a directory and a '/'-written relative path with the platform separator.
 */
#include "paths/PathIn.h"

#include <algorithm>

#include "platform/Platform.h"

std::string pathIn(const std::string& directory, const std::string& relative) {
    std::string path = directory;
    // An empty directory still gets one, giving a path that starts with the separator.
    if (path.empty() || path.back() != platform::kPathSeparator) path += platform::kPathSeparator;
    std::string rest = relative;
    std::replace(rest.begin(), rest.end(), '/', platform::kPathSeparator);
    return path + rest;
}
