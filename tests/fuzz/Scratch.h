// A private directory for the files a fuzz target writes, removed when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Created on first use below the temporary directory.
const std::string& scratchDirectory();
std::string scratchFile(const std::string& name);
// Creates or replaces the file with exactly these bytes; false when it cannot.
bool writeWholeFile(const std::string& path, const std::string& bytes);

}  // namespace fuzz
