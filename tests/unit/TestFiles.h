// Small helpers for tests that need real files and environment variables.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "ScratchDir.h"

namespace testing_support {

// A fresh private directory below the system temp directory, removed whole by the destructor.
class TempDir : public ScratchDir {
public:
    TempDir() : ScratchDir("zelto-test") {}
};

void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);
// Sets the last-write time of a file or directory `age` before now (after now when negative).
void setLastWriteAge(const std::string& path, std::chrono::hours age);
void setEnv(const std::string& name, const std::string& value);
void unsetEnv(const std::string& name);

// Sets a variable for the life of the object and restores the earlier state,
// so later tests in the same process do not inherit a removed directory.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string saved_;
    bool hadValue_;
};

// Little-endian encodings for building data block fixtures.
std::string int32Bytes(int32_t value);
std::string int64Bytes(int64_t value);

}  // namespace testing_support
