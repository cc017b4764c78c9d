// Named semaphores of one test: names unique to the test and, where lock files
// stand in for them, a lock directory of its own.
#pragma once

#include <string>

#include "TestFiles.h"

namespace testing_support {

class SemaphoreSandbox {
public:
    SemaphoreSandbox();
    ~SemaphoreSandbox();
    SemaphoreSandbox(const SemaphoreSandbox&) = delete;
    SemaphoreSandbox& operator=(const SemaphoreSandbox&) = delete;

    // A semaphore name no other test uses.
    std::string name(const std::string& suffix) const { return unique_ + suffix; }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::string unique_;
    bool hadRuntimeDir_;
    std::string savedRuntimeDir_;
};

}  // namespace testing_support
