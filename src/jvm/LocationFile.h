// Location files that programs of the product leave in the installation
// directory's ".tarvelkin" folder (key 10003, else the executable's directory)
// to name a Java home.
#pragma once

#include <string>

// The first line of ".tarvelkin/<fileName>" in the installation directory, less
// the carriage returns and line feeds at its end. False when the file cannot be
// opened or holds nothing; true for an empty first line.
bool readLocationFile(const std::string& fileName, std::string& line);
