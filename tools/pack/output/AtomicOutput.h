// An output file that appears complete or not at all: written under a temporary name in the target's directory,
// then renamed over the target. Until commit() succeeds the target is never touched.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

namespace pack {

class AtomicOutput {
public:
    // Creates the temporary file; throws PackError when it cannot.
    explicit AtomicOutput(const std::string& target);
    // Removes the temporary file unless commit() succeeded.
    ~AtomicOutput();
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    std::ostream& stream() { return out_; }
    const std::string& tempPath() const { return temp_; }

    // Flushes, gives the file `mode` and renames it over the target; throws PackError on any failure.
    void commit(mode_t mode);

private:
    std::string target_;
    std::string temp_;
    std::ofstream out_;
    bool committed_ = false;
};

}  // namespace pack
