// Runs a program as a real process and collects what it did.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace e2e {

struct ProcessResult {
    int exitCode = -1;  // -1 when the process did not exit normally
    int pid = 0;
    bool timedOut = false;
    std::string out;
    std::string err;
};

// `environment` entries override the inherited environment; an empty value
// removes the variable. A process still running after `timeoutSeconds` is killed.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                         int timeoutSeconds = 120);

}  // namespace e2e
