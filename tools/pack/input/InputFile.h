// Opening and reading the builder's inputs (template, config file, included files, resource files) with errors that
// name them.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace pack {

struct InputFile {
    std::ifstream stream;  // binary, at offset 0
    int64_t size = 0;
    mode_t mode = 0;  // permission bits
};

// Throws PackError("cannot open <what> '<path>': <reason>") unless path is a readable regular file.
InputFile openInputFile(const std::string& path, const std::string& what);

// The whole content of an input file; errors as openInputFile, and "cannot read <what> '<path>'" when it reads short.
std::string readWholeFile(const std::string& path, const std::string& what);

}  // namespace pack
