// The text after the executable's name on the process command line.
#pragma once

#include <string>

// Skips a quoted or unquoted program name, then every character from 1 to 32.
std::string entryPointTail(const std::string& commandLine);
