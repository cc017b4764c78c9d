// Files, directories and byte encodings for the builder's tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ScratchDir.h"

namespace pack_test {

// A fresh private directory below the system temp directory, removed whole by the destructor.
class TempDir : public testing_support::ScratchDir {
public:
    TempDir() : ScratchDir("zelto-pack-test") {}
};

// Creates missing parent directories.
void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);
bool exists(const std::string& path);
// Every entry below `directory`, as paths relative to it.
std::set<std::string> listTree(const std::filesystem::path& directory);

// A zip archive of empty stored entries, as a jar tool writes one.
std::string zipOf(const std::vector<std::string>& names);

std::string int32Bytes(int32_t value);
std::string int64Bytes(int64_t value);

// A string literal's bytes including embedded NULs, without the terminator.
template <size_t N>
std::string bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

}  // namespace pack_test
