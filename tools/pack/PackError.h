// The one kind of failure the builder reports: a message for stderr and the exit code that goes with it.
#pragma once

#include <stdexcept>
#include <string>

namespace pack {

constexpr int kExitFailure = 1;  // the inputs could not be packed
constexpr int kExitUsage = 2;    // the command line itself is malformed

class PackError : public std::runtime_error {
public:
    explicit PackError(const std::string& message, int exitCode = kExitFailure)
        : std::runtime_error(message), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

inline PackError usageError(const std::string& message) { return PackError(message, kExitUsage); }

}  // namespace pack
