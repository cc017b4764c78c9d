// The launcher's own path and the normalisation of separator runs.
#pragma once

#include <string>

// The launcher's own path, computed on first use and unchanged afterwards.
const std::string& exePath();

// Every run of path separators becomes one; on Windows a run at the very start
// keeps two, so that a network path's leading pair survives.
void collapseBackslashes(std::string& path);
