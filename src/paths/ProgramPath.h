// The program at the head of a child's command line.
#pragma once

#include <string>

// The path in double quotes when it holds a blank (a short form may not exist,
// and an unquoted blank would start a different program); otherwise unchanged.
std::string programForCommandLine(const std::string& path);
