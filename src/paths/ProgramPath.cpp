/*
 * Quotes a program path for a command line when it holds blanks.
 */
#include "paths/ProgramPath.h"

std::string programForCommandLine(const std::string& path) {
    if (path.find_first_of(" \t") == std::string::npos) return path;
    return "\"" + path + "\"";
}
