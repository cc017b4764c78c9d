// Paths inside a directory, formed with the platform's separator.
#pragma once

#include <string>

// The directory, one separator and `relative` (written with '/', which becomes
// the platform's separator). A directory that already ends with a separator
// gets no second one.
std::string pathIn(const std::string& directory, const std::string& relative);
